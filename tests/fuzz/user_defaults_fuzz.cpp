// The user's defaults are a stored variable, which may be damaged or from another firmware.
#include "engine/values/user_defaults_blob.h"
#include "fuzz/fuzz.h"

namespace vorq::fuzz {

std::vector<Bytes> Seeds() {
  const Bytes value = {1, 2, 3};
  const engine::UserDefaultsEntry entries[] = {{0, {}, u"Setup", value}, {1, {}, u"Empty", {}}};
  return {BuildUserDefaultsBlob(entries)};
}

}  // namespace vorq::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vorq::engine;
  const std::vector<UserDefaultsEntry> entries = ParseUserDefaultsBlob({data, size});
  const vorq::Bytes rebuilt = BuildUserDefaultsBlob(entries);
  vorq::Require(entries.empty() || rebuilt.size() <= size, "more was read than there is");
  vorq::Require(ParseUserDefaultsBlob(rebuilt).size() == entries.size(), "an entry was lost");
  return 0;
}
