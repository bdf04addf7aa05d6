#pragma once

#include "base/bytes.h"
#include "fake/firmware.h"

namespace vorq::test {

// Gives the image under test what the build packs with the driver: its strings, and the reference
// board's setup database. Declare it after the firmware and before the driver.
class DriverFile {
 public:
  explicit DriverFile(fake::Firmware& firmware);

  // The image loader does this at every start, so call it again after a reboot.
  void OfferStrings();

 private:
  fake::Firmware& firmware_;
  Bytes strings_;
};

}  // namespace vorq::test
