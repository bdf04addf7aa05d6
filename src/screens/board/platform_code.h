#pragma once

#include "post/platform/hook_members.h"

namespace vorq::screens {

// The generation of the processor, as the platform numbers it; 0 when it does not say.
inline uint8_t GetPlatformCode() {
  const Result<post::PlatformCode> platform = post::ReadPlatformStatusNibble();
  return platform ? platform->nibble : 0;
}

}  // namespace vorq::screens
