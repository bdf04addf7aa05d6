// Choosing a graphics output's mode.
#pragma once

#include "uefi/abi/graphics.h"

namespace vorq::uefi {

// Setting a mode reprograms the adapter and clears the whole frame buffer, which costs as much as
// several frames; a mode that is already set is left as it is, and so is what the screen shows.
// A caller that needs a cleared screen clears it.
inline EFI_STATUS SetGraphicsMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics, uint32_t mode) {
  if (graphics.Mode->Mode == mode && graphics.Mode->Info != nullptr) return EFI_SUCCESS;
  return graphics.SetMode(&graphics, mode);
}

}  // namespace vorq::uefi
