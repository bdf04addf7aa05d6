#pragma once

#include <cstddef>

#include "base/scope.h"

namespace vorq::screens {

class Session;

// Lends the screen and the pointer to a boot image for as long as it lives, and then puts back the
// graphics mode and the picture.
class BootAttempt : Pinned {
 public:
  BootAttempt();
  ~BootAttempt();
};

// Boots an entry of the boot menu, counted in list order. If that returns, so does the current
// screen.
void BootEntryFromSetup(Session& session, size_t entry);

}  // namespace vorq::screens
