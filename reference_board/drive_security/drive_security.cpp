#include "reference_board/drive_security/drive_security.h"

#include "contracts/setup_services.h"
#include "reference_board/common/board_events.h"
#include "reference_board/common/log.h"

namespace vorq::board {

EFI_STATUS DriveSecurity::Start() {
  before_post_ = TRY(uefi::ProtocolWatch::Create(kBeforePostMain, [this] {
    if (!ready_) SecureDisks();
  }));
  save_ended_ =
      TRY(uefi::ProtocolWatch::Create(kSaveEndedSignal, [this] { RefreshIdentifyData(); }));
  return EFI_SUCCESS;
}

EFI_STATUS DriveSecurity::SecureDisks() {
  for (const SataDrive& disk : ListSataDrives()) {
    if (disk.is_optical) continue;
    auto drive = std::make_unique<SecuredDrive>(disk);
    TRY(drive->Start());
    drives_.push_back(std::move(drive));
    identify_.push_back(disk.identify);
  }
  RefreshIdentifyData();
  controller_.device_count = identify_.size();
  controller_.devices = identify_.data();
  installed_controller_ = TRY(uefi::InstalledProtocol::Install(controller_));
  ready_ = TRY(uefi::InstalledProtocol::Install(kHddSecurityReadyGuid, nullptr,
                                                installed_controller_.Handle()));
  return EFI_SUCCESS;
}

void DriveSecurity::RefreshIdentifyData() {
  for (size_t i = 0; i < drives_.size(); ++i) {
    identify_[i].words[AtaIdentifyData::kSataFeatures] |= AtaIdentifyData::kPreservesSettings;
    identify_[i].words[AtaIdentifyData::kSecurityStatus] = drives_[i]->Status();
  }
}

EFI_STATUS DriveSecurity::Execute(SataControllerProtocol* /*self*/, size_t device,
                                  const AtaCommandBlock* command) {
  if (device >= Get().drives_.size()) return EFI_INVALID_PARAMETER;
  Log(u"drive %d: command %02X, feature %02X, count %d", Get().drives_[device]->port(),
      command->command, command->feature, uint16_t{command->sector_count});
  return EFI_SUCCESS;
}

}  // namespace vorq::board
