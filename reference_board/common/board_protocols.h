// What the loader and the drivers in the volume offer each other.
#pragma once

#include "base/bytes.h"
#include "base/guid.h"

namespace vorq::board {

// The flash chip, mapped into memory; FlashStore gives it a structure. The loader installs it.
struct FlashChipProtocol {
  static constexpr EFI_GUID kGuid = "E47B20C6-1A93-4D7F-85E2-9C3F6B08D5A4"_guid;

  uint8_t* base;
  size_t size;

  MutableByteView Memory() const { return {base, size}; }
};

// The loader calls it once all drivers have started. It never returns.
struct BootSequenceProtocol {
  static constexpr EFI_GUID kGuid = "59D0F3B8-C642-4E1A-B79D-2F85A6C13E70"_guid;

  void (*Run)();
};

}  // namespace vorq::board
