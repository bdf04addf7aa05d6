#pragma once

#include "base/bytes.h"
#include "base/instance.h"
#include "contracts/image_source.h"
#include "fake/firmware.h"

namespace vorq::test {

// Gives the fake firmware the fonts and the pictures that the build made for the board.
class BoardArtwork : public Instance<BoardArtwork> {
 public:
  explicit BoardArtwork(fake::Firmware& firmware);

 private:
  EFI_STATUS Find(uint16_t id, const void** data, size_t* size) const;

  Bytes pictures_;
  ImageSourceProtocol source_{};
};

}  // namespace vorq::test
