// What a test image that plays the operating system does to take the machine over, and its log
// from then on, which allocates nothing.
#pragma once

#include <array>
#include <initializer_list>
#include <string_view>

#include "base/bytes.h"
#include "reference_board/common/log.h"
#include "uefi/firmware.h"
#include "uefi/hardware.h"

namespace vorq::board {

// The memory map is the image's own: nothing may be freed once the boot services are gone.
inline void ExitBootServicesAsAnOs(EFI_HANDLE image) {
  alignas(EFI_MEMORY_DESCRIPTOR) static std::array<uint8_t, 64 * kKiB> map;
  size_t key = 0;
  do {
    size_t size = map.size();
    size_t stride = 0;
    uint32_t version = 0;
    uefi::BootServices().GetMemoryMap(&size, reinterpret_cast<EFI_MEMORY_DESCRIPTOR*>(map.data()),
                                      &key, &stride, &version);
  } while (Failed(uefi::BootServices().ExitBootServices(image, key)));
}

inline void LogParts(std::initializer_list<std::string_view> parts) {
  for (const std::string_view part : parts) {
    for (const char c : part) uefi::Hardware::Get().WritePort8(kDebugPort, c);
  }
  uefi::Hardware::Get().WritePort8(kDebugPort, '\n');
}

}  // namespace vorq::board
