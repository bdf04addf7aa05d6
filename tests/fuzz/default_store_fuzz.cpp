// The default stores are stored variables, which may be damaged.
#include "contracts/default_store.h"
#include "forms/setup.h"
#include "fuzz/fuzz.h"

namespace vorq::fuzz {

std::vector<Bytes> Seeds() { return {ToVector(forms::setup::kStdDefaults)}; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const forms::FormVariable& variable : forms::setup::variable::kAll) {
    const Result<ByteView> value = DefaultStoreRead({data, size}, variable.name, variable.guid);
    Require(!value || (value->data() >= data && value->data() + value->size() <= data + size),
            "a value lies outside the store");
  }
  return 0;
}

}  // namespace vorq::fuzz
