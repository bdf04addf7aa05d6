#pragma once

#include "contracts/key_code_input.h"

namespace vorq::screens {

// Runs the key's handler, and answers whether it has one. A key with a modifier has none.
bool DispatchSetupHotKey(const KeyCodeRecord& key);

}  // namespace vorq::screens
