#include "driver/hook_table.h"

namespace vorq {

constexpr engine::HookTable kHookTable = {};

}  // namespace vorq
