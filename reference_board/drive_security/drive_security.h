// Gives each SATA disk passwords, and announces them to the setup driver before POST.
#pragma once

#include <memory>
#include <vector>

#include "base/instance.h"
#include "reference_board/drive_security/secured_drive.h"
#include "uefi/event.h"

namespace vorq::board {

// With the setting "drive_refuses_passwords" = 1 the disks take no new password.
class DriveSecurity : public Instance<DriveSecurity> {
 public:
  EFI_STATUS Start();

 private:
  EFI_STATUS SecureDisks();
  void RefreshIdentifyData();
  static EFI_STATUS Execute(SataControllerProtocol* self, size_t device,
                            const AtaCommandBlock* command);

  std::vector<std::unique_ptr<SecuredDrive>> drives_;
  std::vector<AtaIdentifyData> identify_;
  SataControllerProtocol controller_ = {.Execute = Execute};
  uefi::InstalledProtocol installed_controller_;
  uefi::InstalledProtocol ready_;
  uefi::ProtocolWatch before_post_;
  uefi::ProtocolWatch save_ended_;
};

}  // namespace vorq::board
