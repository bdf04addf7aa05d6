// What the fan chip tells the sensors.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"

namespace vorq::board {

struct FanDriveProtocol {
  static constexpr EFI_GUID kGuid = "7A3D51C8-0E64-4B92-A5F7-C18B2946D30E"_guid;

  // How fast the programmed curve turns fan 0 (processor) or 1 (chassis) at this temperature.
  uint32_t (*Rpm)(size_t fan, int32_t cpu_tenths);
};

}  // namespace vorq::board
