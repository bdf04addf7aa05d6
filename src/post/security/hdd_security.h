// Drives that can be locked with a password.
#pragma once

#include "base/instance.h"

namespace vorq::post {

struct HddSecurity : Instance<HddSecurity> {
  bool frozen = false;
};

// Freezes every drive's security state, so that no started image can set a password.
void FinishHddSecurity();

}  // namespace vorq::post
