// Waiting for keys outside the text boxes.
#pragma once

#include "contracts/key_code_input.h"

namespace vorq::post {

// Drops whatever was typed ahead.
void ResetConsoleInput();

// Returns when a key is waiting, and leaves it there. Only at TPL_APPLICATION.
void WaitForConsoleKey();

// The next key. It polls, so it also serves inside a notification; it fails without a keyboard.
Result<KeyCodeRecord> PollUntilKey();

}  // namespace vorq::post
