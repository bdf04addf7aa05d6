// What the boot manager needs of the graphical setup above it.
#pragma once

#include "base/status.h"

namespace vorq::post {

class Post;

class SetupHost {
 public:
  virtual ~SetupHost() = default;

  // Runs one whole session, which starts with the boot popup while the status is BootMenu. The
  // session clears the setup request and calls RunSetupEntryHooks. It may end in a reset.
  virtual EFI_STATUS EnterGraphicalSetup(Post& post) = 0;
  // False when a session would end at once, as it does without a screen or the board's pointer
  // interface: the boot manager then has to do without it.
  virtual bool CanShowGraphicalSetup() = 0;
  // Selects the first graphics mode that is 1024 pixels wide.
  virtual void SetGopMode1024() = 0;
};

}  // namespace vorq::post
