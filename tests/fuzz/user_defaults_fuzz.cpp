// The user's defaults are a stored variable, which may be damaged or from another firmware.
#include "engine/values/user_defaults_blob.h"
#include "fuzz/fuzz.h"

namespace vorq::fuzz {

std::vector<Bytes> Seeds() {
  const Bytes value = {1, 2, 3};
  const engine::UserDefaultsEntry entries[] = {{0, {}, u"Setup", value}, {1, {}, u"Empty", {}}};
  return {BuildUserDefaultsBlob(entries)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto entries = engine::ParseUserDefaultsBlob({data, size});
  const Bytes rebuilt = BuildUserDefaultsBlob(entries);
  Require(entries.empty() || rebuilt.size() <= size, "more was read than there is");
  Require(engine::ParseUserDefaultsBlob(rebuilt).size() == entries.size(), "an entry was lost");
  return 0;
}

}  // namespace vorq::fuzz
