// The entry of a test driver that does its work at one step of the boot.
#pragma once

#include "reference_board/common/resident.h"
#include "uefi/event.h"

namespace vorq::board {

template <const EFI_GUID& Signal, void (*Work)()>
class SignalListener {
 public:
  EFI_STATUS Start() {
    watch_ = TRY(uefi::ProtocolWatch::Create(Signal, Work));
    return EFI_SUCCESS;
  }

 private:
  uefi::ProtocolWatch watch_;
};

template <const EFI_GUID& Signal, void (*Work)()>
EFI_STATUS RunAtSignal() {
  return StartResident<SignalListener<Signal, Work>>();
}

}  // namespace vorq::board
