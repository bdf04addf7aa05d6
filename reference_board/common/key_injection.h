// Keys that come from a driver instead of a keyboard.
#pragma once

#include "contracts/key_code_input.h"
#include "uefi/protocol.h"

namespace vorq::board {

struct KeyInjectionProtocol {
  static constexpr EFI_GUID kGuid = "B2C8E517-04F9-4A63-9D7E-C51A38F6B024"_guid;

  void (*Type)(const KeyCodeRecord* key);
};

// Queues a key for the readers of the key-code input.
inline EFI_STATUS TypeKey(const KeyCodeRecord& key) {
  TRY(uefi::LocateProtocol<KeyInjectionProtocol>())->Type(&key);
  return EFI_SUCCESS;
}

}  // namespace vorq::board
