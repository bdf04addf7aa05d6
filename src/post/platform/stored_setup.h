#pragma once

#include "contracts/setup_variable.h"
#include "uefi/variable.h"

namespace vorq::post {

// A byte of the board's settings as they are stored, whatever setup has edited since.
inline Result<uint8_t> ReadStoredSetupByte(size_t offset) {
  return uefi::ReadVariableField<uint8_t>({SetupVariable::kName, SetupVariable::kGuid}, offset);
}

}  // namespace vorq::post
