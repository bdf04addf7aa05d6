// The interface of the driver that holds the setup's pictures.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"
#include "base/status.h"

namespace vorq {

inline constexpr EFI_GUID kSetupImagePackage = "CC5840D2-D8EA-459E-BAF4-349AC710EBBE"_guid;

// The members take no pointer to the interface. A picture is a PNG, BMP or JPEG file that stays the
// source's own and is good until End.
struct ImageSourceProtocol {
  static constexpr EFI_GUID kGuid = "DE97C321-8C29-4AA7-8543-18F4C3949A18"_guid;

  void* reserved0[16];
  // Begin and End bracket a setup session.
  EFI_STATUS (*Begin)(const EFI_GUID* package);
  EFI_STATUS (*GetImage)(const EFI_GUID* package, uint16_t id, const void** data, size_t* size);
  EFI_STATUS (*End)(const EFI_GUID* package);
  // Picture `id`, which is number `frame` of an animation with `frame_count` frames.
  EFI_STATUS (*GetFrame)
  (const EFI_GUID* package, uint16_t id, uint64_t frame_count, uint64_t frame, const void** data,
   size_t* size);
};

static_assert(offsetof(ImageSourceProtocol, Begin) == 128);
static_assert(offsetof(ImageSourceProtocol, GetImage) == 136);
static_assert(offsetof(ImageSourceProtocol, GetFrame) == 152);

}  // namespace vorq
