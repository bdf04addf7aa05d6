// Stands in for a legacy BIOS: it lists the SATA drives in a BBS table and keeps their boot
// options, but boots nothing. It logs what it was asked to boot, and fails.
#pragma once

#include <vector>

#include "base/instance.h"
#include "reference_board/common/sata_drives.h"
#include "uefi/abi/legacy_bios.h"
#include "uefi/event.h"
#include "uefi/protocol.h"

namespace vorq::board {

// Fitted with the setting "legacy_bios" = 1.
class LegacyBios : public Instance<LegacyBios> {
 public:
  ~LegacyBios();

  EFI_STATUS Start();

 private:
  EFI_STATUS ListDevices();
  void AddDevice(const SataDrive& drive);
  void MakeOptionsOnFirstStart() const;

  static EFI_STATUS LegacyBoot(EFI_LEGACY_BIOS_PROTOCOL* self,
                               const EFI_DEVICE_PATH_PROTOCOL* option, uint32_t load_options_size,
                               void* load_options);
  static EFI_STATUS GetBbsInfo(EFI_LEGACY_BIOS_PROTOCOL* self, uint16_t* hdd_count,
                               HDD_INFO** hdd_info, uint16_t* bbs_count, BBS_TABLE** bbs_table);

  EFI_LEGACY_BIOS_PROTOCOL protocol_ = {.LegacyBoot = LegacyBoot, .GetBbsInfo = GetBbsInfo};
  // Entry 0 is the floppy drive, which this board lacks.
  std::vector<BBS_TABLE> table_ = {{.BootPriority = BBS_IGNORE_ENTRY}};
  EFI_PHYSICAL_ADDRESS descriptions_ = 0;  // A page that real-mode pointers reach.
  uefi::InstalledProtocol installed_;
  uefi::ProtocolWatch devices_connected_;
};

}  // namespace vorq::board
