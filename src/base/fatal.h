// What happens when the program cannot go on.
#pragma once

namespace vorq {

// Reports the reason and stops the machine. It ends a broken invariant, and any failed allocation
// other than a Buffer's. The runtime supplies it.
[[noreturn]] void Fatal(const char* reason);

inline void Require(bool holds, const char* reason) {
  if (!holds) Fatal(reason);
}

}  // namespace vorq
