// LegacyDevOrder can be written by the operating system.
#include "contracts/legacy_dev_order.h"

#include "fuzz/fuzz.h"

namespace vorq::fuzz {

std::vector<Bytes> Seeds() {
  Bytes value;
  AppendLegacyGroup(value, {0, 2, {3, 0xFF01, 2}});
  AppendLegacyGroup(value, {0, 1, {}});
  AppendLegacyGroup(value, {0, 3, {4}});
  return {value};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteView value = {data, size};
  Bytes rebuilt;
  for (const LegacyDevOrderGroup& group : ReadLegacyGroups(value))
    AppendLegacyGroup(rebuilt, group);
  Require(rebuilt.size() <= size && SameBytes(rebuilt, value.first(rebuilt.size())),
          "the groups are not the start of the value");
  // An option's offset may be stale, and then points anywhere.
  const size_t offset = size > 0 ? data[size - 1] : 0;
  const auto group = ReadLegacyGroup(value, offset);
  Require(!group || offset + group->byte_size() <= size, "a group lies outside the value");
  return 0;
}

}  // namespace vorq::fuzz
