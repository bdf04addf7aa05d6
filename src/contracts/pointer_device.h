// The pointer driver's interface. The graphical setup cannot run without it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"
#include "base/status.h"

namespace vorq {

// What is held down now, not what changed. The driver reports None between two wheel notches.
enum class PointerButtonCode : int32_t {
  None = 0,
  Right = 1,
  Middle = 4,
  Left = 6,
  WheelUp = 7,
  WheelDown = 10,
};

struct PointerDeviceProtocol {
  static constexpr EFI_GUID kGuid = "C7A7030C-C3D8-45EE-BED9-5D9E76762953"_guid;

  // The values that the setup passes; what they select is up to the driver.
  static constexpr uint32_t kSetupReportMode = 3;
  static constexpr uint32_t kSetupCursorMode = 2;

  uint8_t flags;
  uint8_t padding[7];
  // Takes in what the hardware has sent. Called before every reading.
  EFI_STATUS (*Refresh)(PointerDeviceProtocol* self);
  EFI_STATUS (*SetRange)
  (PointerDeviceProtocol* self, int32_t left, int32_t top, int32_t width, int32_t height);
  // Start takes the pointer back into use after a boot attempt; Stop precedes the attempt.
  EFI_STATUS (*Start)(PointerDeviceProtocol* self);
  EFI_STATUS (*Stop)(PointerDeviceProtocol* self);
  void* reserved5;
  // In screen pixels.
  EFI_STATUS (*GetPosition)(PointerDeviceProtocol* self, int32_t* x, int32_t* y, int32_t* z);
  void* reserved7;
  EFI_STATUS (*SetReportMode)(PointerDeviceProtocol* self, uint32_t mode);
  EFI_STATUS (*GetButtons)(PointerDeviceProtocol* self, PointerButtonCode* code);
  void* reserved10[2];
  // Gives the hardware up: before a boot attempt and at the end of the session.
  EFI_STATUS (*Release)(PointerDeviceProtocol* self);
  void* reserved13[3];
  EFI_STATUS (*SetCursorMode)(PointerDeviceProtocol* self, uint32_t mode);
  void* reserved17[2];
  // True makes periodic refreshes skip a tick, so that they do not get in the pointer's way.
  bool (*IsBusy)(PointerDeviceProtocol* self);
  // Called at the end of every turn of the main loop.
  EFI_STATUS (*EndTurn)(PointerDeviceProtocol* self);
};

static_assert(offsetof(PointerDeviceProtocol, Refresh) == 8);
static_assert(offsetof(PointerDeviceProtocol, GetPosition) == 48);
static_assert(offsetof(PointerDeviceProtocol, SetReportMode) == 64);
static_assert(offsetof(PointerDeviceProtocol, GetButtons) == 72);
static_assert(offsetof(PointerDeviceProtocol, Release) == 96);
static_assert(offsetof(PointerDeviceProtocol, SetCursorMode) == 128);
static_assert(offsetof(PointerDeviceProtocol, IsBusy) == 152);
static_assert(offsetof(PointerDeviceProtocol, EndTurn) == 160);
static_assert(sizeof(PointerDeviceProtocol) == 168);

}  // namespace vorq
