#pragma once

#include "uefi/event.h"

namespace vorq::post {

class Post;

// While it lives, a UEFI shell that starts is given a clean text console in place of the logo.
class [[nodiscard]] ShellWatch : Pinned {
 public:
  explicit ShellWatch(Post& post);

 private:
  void OnBootCleanupEvent();

  Post& post_;
  uefi::ProtocolWatch old_shell_;
  uefi::ProtocolWatch shell_;
};

}  // namespace vorq::post
