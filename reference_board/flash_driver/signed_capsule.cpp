#include "reference_board/flash_driver/signed_capsule.h"

#include <mbedtls/rsa.h>
#include <mbedtls/sha256.h>

#include "base/build_settings.h"
#include "base/scope.h"
#include "board/signing_key.h"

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

}  // namespace vorq::board
