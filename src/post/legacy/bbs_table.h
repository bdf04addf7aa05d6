// The legacy BIOS's table of boot devices.
#pragma once

#include <optional>
#include <span>

#include "base/text.h"
#include "uefi/abi/legacy_bios.h"
#include "uefi/device_path.h"

namespace vorq::post {

Result<EFI_LEGACY_BIOS_PROTOCOL*> LocateLegacyBios();

// Views the BIOS's own memory. Indices come from a variable, so each is checked.
class BbsTable {
 public:
  static Result<BbsTable> Open();

  std::span<BBS_TABLE> entries() const { return entries_; }
  // Null beyond the table.
  BBS_TABLE* Find(size_t index) const;
  std::optional<uefi::DevicePath> PathOf(size_t index) const;
  // A word of the IDENTIFY data of an IDE drive.
  std::optional<uint16_t> IdentifyWord(size_t index, size_t word) const;

 private:
  std::span<BBS_TABLE> entries_;
  std::span<const HDD_INFO> channels_;
};

}  // namespace vorq::post
