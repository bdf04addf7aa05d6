// A flash driver that follows a test's script. The copy that an image brings along is a second
// instance, which starting the image's code installs.
#pragma once

#include <functional>

#include "base/bytes.h"
#include "contracts/flash_update.h"
#include "fake/firmware.h"

namespace vorq::test {

struct ScriptedFlashDriver : FlashUpdateProtocol {
  explicit ScriptedFlashDriver(const char* version);

  // Starting this code installs the driver, which cannot be unloaded.
  void DefineImage(fake::Firmware& firmware, ByteView code);

  FlashImageInfo facts = {};
  uint32_t mode = 0;
  uint32_t remaining = 1000;
  bool accepts = true;
  int checks = 0;
  int written = 0;
  std::function<uint32_t(Progress)> flash = [](Progress) { return kSuccess; };

 private:
  static uint32_t Check(const void* image, Progress progress, uint32_t flags,
                        FlashUpdateProtocol* self);
  static uint32_t Write(const void* image, Progress progress, uint32_t flags);
  // The running firmware's driver: it judges, but is never asked to write.
  static uint32_t Refuse(const void* image, Progress progress, uint32_t flags);

  // Flash is not told its interface, so the driver that an image brought is found here.
  static inline ScriptedFlashDriver* started_ = nullptr;
};

}  // namespace vorq::test
