#include "reference_board/flash_driver/flash_driver.h"

#include <mbedtls/rsa.h>
#include <mbedtls/sha256.h>

#include "base/build_settings.h"
#include "base/scope.h"
#include "board/signing_key.h"
#include "reference_board/common/board_protocols.h"
#include "reference_board/common/flash_store.h"
#include "reference_board/common/log.h"
#include "reference_board/common/settings.h"
#include "uefi/firmware.h"

namespace vorq::board {
namespace {

using Digest = std::array<uint8_t, 32>;

static_assert(sizeof(signing_key::kModulus) == sizeof(SignedCapsuleHeader::signature));

Result<Digest> Sha256(ByteView first, ByteView second) {
  mbedtls_sha256_context hash;
  mbedtls_sha256_init(&hash);
  const ScopeExit release([&] { mbedtls_sha256_free(&hash); });
  Digest digest;
  if (mbedtls_sha256_starts_ret(&hash, 0) != 0 ||
      mbedtls_sha256_update_ret(&hash, first.data(), first.size()) != 0 ||
      mbedtls_sha256_update_ret(&hash, second.data(), second.size()) != 0 ||
      mbedtls_sha256_finish_ret(&hash, digest.data()) != 0) {
    return EFI_DEVICE_ERROR;
  }
  return digest;
}

bool IsSignatureOf(const Digest& digest, ByteView signature) {
  using signing_key::kExponent;
  using signing_key::kModulus;
  mbedtls_rsa_context key;
  mbedtls_rsa_init(&key, MBEDTLS_RSA_PKCS_V15, 0);
  const ScopeExit release([&] { mbedtls_rsa_free(&key); });
  return mbedtls_rsa_import_raw(&key, kModulus, sizeof(kModulus), nullptr, 0, nullptr, 0, nullptr,
                                0, kExponent, sizeof(kExponent)) == 0 &&
         mbedtls_rsa_complete(&key) == 0 &&
         mbedtls_rsa_pkcs1_verify(&key, nullptr, nullptr, MBEDTLS_RSA_PUBLIC, MBEDTLS_MD_SHA256,
                                  digest.size(), digest.data(), signature.data()) == 0;
}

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

Result<ByteView> OpenSignedCapsule(const void* capsule) {
  const auto start = *ReadAt<FirmwareCapsuleHeader>(ViewOf(capsule, sizeof(FirmwareCapsuleHeader)));
  if (EFI_GUID{start.common.guid} != FirmwareCapsuleHeader::kGuid ||
      start.image_offset != sizeof(SignedCapsuleHeader) ||
      start.common.capsule_image_size <= start.image_offset) {
    return EFI_UNSUPPORTED;
  }
  const ByteView all = ViewOf(capsule, start.common.capsule_image_size);
  const auto header = TRY(ReadAt<SignedCapsuleHeader>(all));
  const ByteView volume = all.subspan(sizeof(header));
  const Digest digest = TRY(Sha256(all.first(offsetof(SignedCapsuleHeader, signature)), volume));
  if (!IsSignatureOf(digest, header.signature)) return EFI_SECURITY_VIOLATION;
  if (AsciiFromBytes(header.model) != settings::kBoardModel) return EFI_INCOMPATIBLE_VERSION;
  return volume;
}

FlashDriver::FlashDriver(uefi::Hardware& hardware) : hardware_(hardware) {
  info_.version_major = settings::kVersionMajor.data();
  info_.version_minor = settings::kVersionMinor.data();
  info_.build_date = settings::kBuildDate.data();
  info_.mode = &mode_;
  info_.remaining_work = &remaining_blocks_;
  info_.model = settings::kBoardModel.data();
  info_.error_text = Explain(EFI_SUCCESS);
}

EFI_STATUS FlashDriver::Start() {
  installed_ = TRY(uefi::InstalledProtocol::Install(protocol_.table));
  Log(u"flash: driver %a%a started", settings::kVersionMajor, settings::kVersionMinor);
  return EFI_SUCCESS;
}

// The updater takes the work that remains after this as the whole.
uint32_t FlashDriver::Verify(const void* image, Progress /*progress*/, uint32_t /*flags*/,
                             FlashUpdateProtocol* self) {
  FlashDriver* driver = Protocol::OwnerOf(self);
  if (driver == nullptr) return kFailure;
  const Result<ByteView> volume = OpenSignedCapsule(image);
  driver->remaining_blocks_ = static_cast<uint32_t>(FlashStore::BlockCount(volume.ValueOr({})));
  return driver->Answer(volume.Status());
}

uint32_t FlashDriver::Flash(const void* image, Progress progress, uint32_t /*flags*/) {
  FlashDriver& driver = Get();
  return driver.Answer(driver.Write(image, progress));
}

EFI_STATUS FlashDriver::Write(const void* capsule, Progress progress) {
  const uint64_t start = hardware_.ReadTimeStamp();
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
  Log(u"flash: written in %ld ticks", hardware_.ReadTimeStamp() - start);
  return EFI_SUCCESS;
}

uint32_t FlashDriver::Answer(EFI_STATUS status) {
  info_.error_text = Explain(status);
  if (Succeeded(status)) return FlashUpdateProtocol::kSuccess;
  Log(u"flash: %a", Explain(status));
  return kFailure;
}

}  // namespace vorq::board
