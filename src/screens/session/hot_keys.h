#pragma once

#include "contracts/key_code_input.h"

namespace vorq::screens {

// Runs the handler of the function key or Escape. A key with a modifier has none.
void DispatchSetupHotKey(const KeyCodeRecord& key);

}  // namespace vorq::screens
