#pragma once

#include "uefi/event.h"

namespace vorq::post {

// While it lives, a UEFI shell that starts is given a clean text console in place of the logo.
class [[nodiscard]] ShellWatch : Pinned {
 public:
  ShellWatch();

 private:
  void OnBootCleanupEvent();

  uefi::ProtocolWatch old_shell_;
  uefi::ProtocolWatch shell_;
};

}  // namespace vorq::post
