#include "support/scripted_flash_driver.h"

#include <gtest/gtest.h>

#include <utility>

#include "fake/images.h"
#include "uefi/firmware.h"

namespace vorq::test {
namespace {

constexpr uint32_t kRefused = 1;

}  // namespace

ScriptedFlashDriver::ScriptedFlashDriver(const char* version)
    : FlashUpdateProtocol{0, &facts, Refuse, Check} {
  facts.version_major = version;
  facts.version_minor = "05";
  facts.build_date = "02/03/2027";
  facts.mode = &mode;
  facts.remaining_work = &remaining;
  facts.model = "MODEL";
  facts.error_text = "Block 7 is stuck";
}

void ScriptedFlashDriver::DefineImage(fake::Firmware& firmware, ByteView code) {
  started_ = nullptr;
  Flash = Write;
  firmware.images().Define(code, [this](EFI_HANDLE image) {
    started_ = this;
    return uefi::BootServices().InstallProtocolInterface(&image, &FlashUpdateProtocol::kGuid,
                                                         EFI_NATIVE_INTERFACE, this);
  });
}

uint32_t ScriptedFlashDriver::Check(const void*, Progress progress, uint32_t flags,
                                    FlashUpdateProtocol* self) {
  auto& driver = static_cast<ScriptedFlashDriver&>(*self);
  EXPECT_EQ(std::exchange(driver.mode, 0), kUpdateMode);
  EXPECT_EQ(flags, kUpdateFlags);
  progress();
  ++driver.checks;
  return driver.accepts ? kSuccess : kRefused;
}

uint32_t ScriptedFlashDriver::Write(const void*, Progress progress, uint32_t flags) {
  EXPECT_NE(started_, nullptr);
  if (started_ == nullptr) return kRefused;
  ScriptedFlashDriver& driver = *started_;
  EXPECT_EQ(driver.mode, kUpdateMode);
  EXPECT_EQ(flags, kUpdateFlags);
  const uint32_t answer = driver.flash(progress);
  if (answer == kSuccess) ++driver.written;
  return answer;
}

uint32_t ScriptedFlashDriver::Refuse(const void*, Progress, uint32_t) {
  ADD_FAILURE() << "the running firmware's flash driver was asked to write";
  return kRefused;
}

}  // namespace vorq::test
