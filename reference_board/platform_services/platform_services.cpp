#include "reference_board/platform_services/platform_services.h"

#include <mbedtls/sha256.h>

#include "reference_board/common/log.h"
#include "reference_board/common/settings.h"

namespace vorq::board {
namespace {

constexpr StringView kRecoveryDirectory = u"recovery_directory";
constexpr uint32_t kSha256Bank = 0x2;

EFI_STATUS GetHashSize(const EFI_HASH_PROTOCOL* /*self*/, const EFI_GUID* algorithm, size_t* size) {
  if (*algorithm != EFI_HASH_ALGORITHM_SHA256_GUID) return EFI_UNSUPPORTED;
  *size = sizeof(EFI_SHA256_HASH);
  return EFI_SUCCESS;
}

EFI_STATUS Hash(const EFI_HASH_PROTOCOL* /*self*/, const EFI_GUID* algorithm, bool extend,
                const uint8_t* message, uint64_t size, EFI_HASH_OUTPUT* digest) {
  if (*algorithm != EFI_HASH_ALGORITHM_SHA256_GUID || extend) return EFI_UNSUPPORTED;
  const int error = mbedtls_sha256_ret(message, size, digest->Sha256Hash->data(), /*is224=*/0);
  return error == 0 ? EFI_SUCCESS : EFI_DEVICE_ERROR;
}

EFI_STATUS ReadStatusByte(PlatformStatusProtocol* /*self*/, uint64_t item, uint8_t* value) {
  if (item != PlatformStatusProtocol::kPlatformCodeItem) return EFI_NOT_FOUND;
  *value = static_cast<uint8_t>(NumberSetting(u"platform_code"));
  return EFI_SUCCESS;
}

void GetRecoveryRequest(RecoveryBootRequest* request) {
  const Bytes directory = TerminatedBytes(Setting(kRecoveryDirectory).value_or(u""));
  request->requested = 1;
  CopyBytes(MutableBytesOf(*request).subspan(offsetof(RecoveryBootRequest, directory)), directory);
}

}  // namespace

PlatformServices::PlatformServices()
    : hash_{GetHashSize, Hash},
      boot_notify_{.BeforeBoot = [] { Log(u"platform: before boot"); },
                   .AfterBoot = [] { Log(u"platform: after boot"); }},
      status_{.ReadByte = ReadStatusByte},
      recovery_{.OnSetupEntry = [] { Log(u"platform: setup entered"); },
                .Confirm = [] { return true; },
                .GetRequest = GetRecoveryRequest},
      tpm_{.active_banks = kSha256Bank} {}

template <typename Protocol>
EFI_STATUS PlatformServices::Offer(Protocol& protocol) {
  installed_.push_back(TRY(uefi::InstalledProtocol::Install(protocol)));
  return EFI_SUCCESS;
}

EFI_STATUS PlatformServices::Start() {
  TRY(Offer(hash_));
  TRY(Offer(boot_notify_));
  TRY(Offer(status_));
  if (Setting(kRecoveryDirectory)) TRY(Offer(recovery_));
  if (NumberSetting(u"tpm") != 0) TRY(Offer(tpm_));
  return EFI_SUCCESS;
}

}  // namespace vorq::board
