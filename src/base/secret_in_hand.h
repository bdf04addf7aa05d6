// Marks the time in which a secret is being handled, so that memory given back holds no copy.
#pragma once

#include "base/scope.h"

namespace vorq {

// While one lives, the heap zeroes each block as it takes it back. Zeroing every block always would
// lengthen the start by a tenth and make drawing two to three times slower on an emulator, so a
// holder of a typed secret keeps one from its first key until its last copy is gone. Copies that
// outlive it are wiped by their owners.
class SecretInHand : Pinned {
 public:
  SecretInHand();
  ~SecretInHand();
};

bool IsSecretInHand();

}  // namespace vorq
