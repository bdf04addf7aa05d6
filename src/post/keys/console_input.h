// Waiting for keys outside the text boxes.
#pragma once

namespace vorq::post {

// Drops whatever was typed ahead.
void ResetConsoleInput();

// Returns when a key is waiting, and leaves it there. Only at TPL_APPLICATION.
void WaitForConsoleKey();

// Reads what is waiting and forgets it: the keys that answered a prompt, which are its own and
// not typed ahead.
void TakeConsoleKeys();

}  // namespace vorq::post
