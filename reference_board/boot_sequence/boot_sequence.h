// What the board does between starting its drivers and handing over to the POST manager.
#pragma once

#include "reference_board/common/board_protocols.h"
#include "uefi/protocol.h"

namespace vorq::board {

// Connects all devices, signals the steps of board_events.h and calls PostBootMain. Without a POST
// manager it starts the default loader of each disk itself.
class BootSequence {
 public:
  EFI_STATUS Start();

 private:
  [[noreturn]] static void Run();

  BootSequenceProtocol protocol_ = {Run};
  uefi::InstalledProtocol installed_;
};

}  // namespace vorq::board
