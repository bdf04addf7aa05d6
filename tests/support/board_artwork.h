#pragma once

#include "fake/firmware.h"
#include "reference_board/image_source/image_source.h"

namespace vorq::test {

// Gives a fake firmware the reference board's font files and image source. Destroy it before the
// firmware is rebooted.
class BoardArtwork {
 public:
  explicit BoardArtwork(fake::Firmware& firmware);

 private:
  board::ImageSource source_;
};

}  // namespace vorq::test
