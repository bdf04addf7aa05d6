// The LegacyDevOrder variable: for each kind of legacy boot device, the order of its devices.
// An operating system can write it, so every reader goes through the checks here.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/bytes.h"
#include "uefi/abi/types.h"

namespace vorq {

inline constexpr EFI_GUID kLegacyDevOrderGuid = "A56074DB-65FE-45F7-BD21-2D2BDD8E9652"_guid;
inline constexpr char16_t kLegacyDevOrderName[] = u"LegacyDevOrder";

// The device paths of the disabled legacy devices, back to back.
inline constexpr EFI_GUID kDisabledDevsGuid = "B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"_guid;
inline constexpr char16_t kDisabledDevsName[] = u"DisabledDevs";

// Stored as a 32-bit device type, a 16-bit length that counts itself, and the entries.
struct LegacyDevOrderGroup {
  static constexpr size_t kHeaderSize = 6;
  // An entry holds a BBS table index in its low byte; these bits are set on a disabled device.
  static constexpr uint16_t kDisabledBits = 0xFF00;

  static constexpr uint8_t BbsIndex(uint16_t entry) { return static_cast<uint8_t>(entry); }
  static constexpr bool IsEnabled(uint16_t entry) { return (entry & kDisabledBits) == 0; }

  size_t byte_size() const { return kHeaderSize + entries.size() * sizeof(uint16_t); }
  bool Contains(uint16_t entry) const;

  size_t offset = 0;  // Where it stands in the value it was read from.
  uint32_t type = 0;
  std::vector<uint16_t> entries;
};

// Nothing unless a whole, well-formed group stands at `offset`.
std::optional<LegacyDevOrderGroup> ReadLegacyGroup(ByteView value, size_t offset);
// The groups from the start of the value up to its end or the first malformed one.
std::vector<LegacyDevOrderGroup> ReadLegacyGroups(ByteView value);

// Returns the offset at which the group now stands.
size_t AppendLegacyGroup(Bytes& value, const LegacyDevOrderGroup& group);
// Writes changed entries back into the value that the group was read from.
void RewriteLegacyGroup(Bytes& value, const LegacyDevOrderGroup& group);

}  // namespace vorq
