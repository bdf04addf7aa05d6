// The image source, serving the package that tools/pack_pictures.py makes.
#pragma once

#include "base/instance.h"
#include "contracts/image_source.h"
#include "uefi/pool.h"
#include "uefi/protocol.h"

namespace vorq::board {

// The package is a raw section of this driver's own file, and is in memory only during a session.
class ImageSource : public Instance<ImageSource> {
 public:
  static constexpr EFI_GUID kFile = "3E6A91D7-C24B-4F85-9B30-A7D15E82C6F4"_guid;

  EFI_STATUS Start();

 private:
  static ImageSourceProtocol MakeProtocol();
  EFI_STATUS Load(const EFI_GUID* package);
  EFI_STATUS GetImage(const EFI_GUID* package, uint16_t id, const void** data, size_t* size);

  uefi::PoolBytes package_;
  ImageSourceProtocol protocol_ = MakeProtocol();
  uefi::InstalledProtocol installed_;
};

}  // namespace vorq::board
