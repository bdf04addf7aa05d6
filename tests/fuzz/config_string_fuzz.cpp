// Configuration strings come from other drivers. Each byte of the input is one character.
#include "contracts/config_string.h"
#include "fuzz/fuzz.h"

namespace vorq::fuzz {

std::vector<Bytes> Seeds() {
  return {
      ToVector(BytesOf("GUID=01&NAME=0053&PATH=7f&OFFSET=2&WIDTH=2&VALUE=12ab&OFFSET=f&WIDTH=1"
                       "&VALUE=3&GUID=01&NAME=0053&PATH=7f&ALTCFG=0000&OFFSET=0&WIDTH=1&VALUE=1")),
      ToVector(BytesOf("GUID=01&NAME=0053&PATH=7f&Speed=02&VALUE=00410042&")),
  };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kVariableSize = 16;
  const String text(data, data + size);
  ValidateConfigString(text, ConfigStyle::Block);
  Bytes variable(kVariableSize);
  ConfigToBlockForVariable(variable, text);
  Require(StripConfigValues(text).find(u"&VALUE=") == String::npos, "a value was left in");

  const StringView digits = FindConfigValue(text, u"VALUE").value_or(text);
  for (const size_t width : {size_t{1}, sizeof(uint64_t), kVariableSize + 1}) {
    const Result<Bytes> value = DecodeConfigValueSized(digits, width);
    Require(!value || value->size() == width, "a value has another width");
  }
  return 0;
}

}  // namespace vorq::fuzz
