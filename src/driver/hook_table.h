// Which functions run at each hook point.
#pragma once

#include "engine/hooks.h"

namespace vorq {

extern const engine::HookTable kHookTable;

}  // namespace vorq
