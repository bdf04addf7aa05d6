// A hardware-monitor chip with two fans, and their calibration.
#pragma once

#include "base/instance.h"
#include "contracts/fan_control.h"
#include "reference_board/common/fan_drive.h"
#include "uefi/event.h"
#include "uefi/protocol.h"

namespace vorq::board {

// Every write is logged, and takes effect at once. A reset brings back the chip's own curve.
class FanChip : public Instance<FanChip> {
 public:
  EFI_STATUS Start();

  // From 0 to 255, by the curve in the registers.
  int32_t DutyAt(FanId fan, int32_t degrees) const;

 private:
  static constexpr size_t kBanks = 3;
  static constexpr size_t kBankSize = 256;

  static EFI_STATUS Read(uint8_t bank, uint8_t index, uint8_t* value);
  static EFI_STATUS Write(uint8_t bank, uint8_t index, uint8_t value);
  static uint32_t Rpm(size_t fan, int32_t cpu_tenths);

  uint8_t registers_[kBanks][kBankSize] = {};
  FanRegisterProtocol access_ = {{}, Read, Write};
  FanDriveProtocol drive_ = {Rpm};
  uefi::InstalledProtocol installed_access_;
  uefi::InstalledProtocol installed_drive_;
  uefi::ProtocolWatch calibration_requested_;
};

}  // namespace vorq::board
