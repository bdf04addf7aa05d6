// The ACPI Boot Graphics Resource Table, through which an operating system keeps the logo on the
// screen while it starts.
#pragma once

#include "base/buffer.h"
#include "gfx/geometry.h"
#include "uefi/abi/acpi.h"

namespace vorq::post {

struct PostDisplay;

struct PublishedBgrt {
  ~PublishedBgrt();

  // Publishes what the screen shows in `area` as the displayed logo.
  void PublishBgrtTable(PostDisplay& display, const gfx::Rect& area);
  // Call when anything else takes the screen. Without a table these two do nothing.
  void ClearBgrtDisplayedStatus();
  void RemoveBgrtTable();

  // The outside UI provider reads these two in place. `table` is null while none is published.
  EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE* table = nullptr;
  size_t key = 0;

  EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE storage{};
  Buffer image;
};

}  // namespace vorq::post
