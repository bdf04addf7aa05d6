#include "reference_board/flash_driver/flash_driver.h"

#include "base/build_settings.h"
#include "reference_board/common/board_protocols.h"
#include "reference_board/common/flash_store.h"
#include "reference_board/common/log.h"
#include "reference_board/common/settings.h"
#include "reference_board/flash_driver/signed_capsule.h"
#include "uefi/firmware.h"
#include "uefi/hardware.h"

namespace vorq::board {
namespace {

constexpr uint32_t kFailure = 1;
// The emulated chip is as fast as memory; a real one must erase and program each block.
constexpr uint64_t kBlockMicroseconds = 4000;

const char* Explain(EFI_STATUS status) {
  switch (status) {
    case EFI_SUCCESS: return "";
    case EFI_UNSUPPORTED: return "The image is not a signed capsule.";
    case EFI_SECURITY_VIOLATION: return "The image's signature is not valid.";
    case EFI_INCOMPATIBLE_VERSION: return "The image is for another board.";
    case EFI_BAD_BUFFER_SIZE: return "The image does not fit the flash chip.";
    case EFI_WRITE_PROTECTED: return "The flash chip is write-protected.";
    default: return "The flash chip could not be written.";
  }
}

}  // namespace

FlashDriver::FlashDriver() {
  info_.version_major = settings::kVersionMajor.data();
  info_.version_minor = settings::kVersionMinor.data();
  info_.build_date = settings::kBuildDate.data();
  info_.mode = &mode_;
  info_.remaining_work = &remaining_blocks_;
  info_.model = settings::kBoardModel.data();
  info_.error_text = Explain(EFI_SUCCESS);
}

EFI_STATUS FlashDriver::Start() {
  installed_ = TRY(uefi::InstalledProtocol::Install(protocol_));
  Log(u"flash: driver %a%a started", settings::kVersionMajor, settings::kVersionMinor);
  return EFI_SUCCESS;
}

// The updater takes the work that remains after this as the whole.
uint32_t FlashDriver::Verify(const void* image, Progress /*progress*/, uint32_t /*flags*/,
                             FlashUpdateProtocol* /*self*/) {
  const Result<ByteView> volume = OpenSignedCapsule(image);
  Get().remaining_blocks_ = static_cast<uint32_t>(FlashStore::BlockCount(volume.ValueOr({})));
  return Get().Answer(volume.Status());
}

uint32_t FlashDriver::Flash(const void* image, Progress progress, uint32_t /*flags*/) {
  return Get().Answer(Get().Write(image, progress));
}

EFI_STATUS FlashDriver::Write(const void* capsule, Progress progress) {
  const uint64_t start = uefi::Hardware::Get().ReadTimeStamp();
  const ByteView volume = TRY(OpenSignedCapsule(capsule));
  if (NumberSetting(u"flash_protected") != 0) return EFI_WRITE_PROTECTED;
  FlashStore store(TRY(uefi::LocateProtocol<FlashChipProtocol>())->Memory());
  const uint64_t block_time = NumberSetting(u"flash_block_time", kBlockMicroseconds);

  remaining_blocks_ = static_cast<uint32_t>(FlashStore::BlockCount(volume));
  Log(u"flash: writing %d blocks", remaining_blocks_);
  TRY(store.Rewrite(volume, [&] {
    uefi::BootServices().Stall(block_time);
    --remaining_blocks_;
    if (progress != nullptr) progress();
  }));
  Log(u"flash: written in %ld ticks", uefi::Hardware::Get().ReadTimeStamp() - start);
  return EFI_SUCCESS;
}

uint32_t FlashDriver::Answer(EFI_STATUS status) {
  info_.error_text = Explain(status);
  if (Succeeded(status)) return FlashUpdateProtocol::kSuccess;
  Log(u"flash: %a", Explain(status));
  return kFailure;
}

}  // namespace vorq::board
