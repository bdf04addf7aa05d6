// The interface of the driver that draws an on-screen keyboard and types its keys.
#pragma once

#include <cstddef>
#include <cstdint>

#include "contracts/pointer_device.h"
#include "uefi/abi/graphics.h"

namespace vorq {

enum class KeyboardMode : uint32_t { Default = 0, Decimal = 1, Full = 3 };

// The keyboard draws and reads the pointer only through the two tables that it is handed. They lead
// into the setup's view tree, so it may use them only while one of its own members runs.
struct OnScreenKeyboardProtocol {
  static constexpr EFI_GUID kGuid = "96FD60F3-0BC8-4A11-84F1-2EB1CB5BA5A3"_guid;
  using Self = OnScreenKeyboardProtocol;

  // Called once both tables have been handed over.
  EFI_STATUS (*Start)(Self* self);
  void* reserved1[2];
  EFI_STATUS (*Show)(Self* self);
  EFI_STATUS (*Hide)(Self* self);
  void* reserved5[2];
  EFI_STATUS (*SetMode)(Self* self, KeyboardMode mode);
  // In screen pixels. The setup passes 0 as `kind`.
  EFI_STATUS (*GetSize)(Self* self, uint32_t* width, uint32_t* height);
  EFI_STATUS (*SetPosition)(Self* self, uint32_t kind, uint32_t top, uint32_t left);
  EFI_STATUS (*GetPosition)(Self* self, uint32_t kind, uint32_t* top, uint32_t* left);
  // Called for every reading of the pointer: with the table over the keyboard, else with null.
  EFI_STATUS (*SetPointer)(Self* self, PointerDeviceProtocol* pointer);
  uint8_t shown;
  uint8_t padding[7];
  EFI_STATUS (*Stop)(Self* self);
  // In that table's Blt, the reserved byte is alpha and a null buffer takes the picture away.
  EFI_STATUS (*SetGraphicsOutput)(Self* self, EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics, bool install);
  void* reserved15;
  // Fills *pixels, which has room for width x height, or points it at pixels of its own.
  EFI_STATUS (*GetImage)(Self* self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL** pixels);
};

static_assert(offsetof(OnScreenKeyboardProtocol, Show) == 24);
static_assert(offsetof(OnScreenKeyboardProtocol, SetMode) == 56);
static_assert(offsetof(OnScreenKeyboardProtocol, shown) == 96);
static_assert(offsetof(OnScreenKeyboardProtocol, Stop) == 104);
static_assert(offsetof(OnScreenKeyboardProtocol, GetImage) == 128);

}  // namespace vorq
