#pragma once

#include "base/scope.h"

namespace vorq::screens {

// Lends the screen and the pointer to a boot image for as long as it lives, and then puts back the
// graphics mode and the picture.
class BootAttempt : Pinned {
 public:
  BootAttempt();
  ~BootAttempt();
};

}  // namespace vorq::screens
