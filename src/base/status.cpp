#include "base/status.h"

#include <span>

namespace vorq {
namespace {

constexpr uint64_t kOemBit = 1ULL << 62;
constexpr uint64_t kPiBit = 1ULL << 61;

// Each table is indexed by the status without its class bits.
constexpr std::string_view kUefiWarnings[] = {"EFI_SUCCESS", "EFI_WARN_UNKNOWN_GLYPH",
                                              "EFI_WARN_DELETE_FAILURE", "EFI_WARN_WRITE_FAILURE",
                                              "EFI_WARN_BUFFER_TOO_SMALL"};
constexpr std::string_view kPiWarnings[] = {"EFI_WARN_INTERRUPT_SOURCE_PENDING",
                                            "EFI_WARN_INTERRUPT_SOURCE_QUIESCED"};
constexpr std::string_view kUefiErrors[] = {"",
                                            "EFI_LOAD_ERROR",
                                            "EFI_INVALID_PARAMETER",
                                            "EFI_UNSUPPORTED",
                                            "EFI_BAD_BUFFER_SIZE",
                                            "EFI_BUFFER_TOO_SMALL",
                                            "EFI_NOT_READY",
                                            "EFI_DEVICE_ERROR",
                                            "EFI_WRITE_PROTECTED",
                                            "EFI_OUT_OF_RESOURCES",
                                            "EFI_VOLUME_CORRUPTED",
                                            "EFI_VOLUME_FULL",
                                            "EFI_NO_MEDIA",
                                            "EFI_MEDIA_CHANGED",
                                            "EFI_NOT_FOUND",
                                            "EFI_ACCESS_DENIED",
                                            "EFI_NO_RESPONSE",
                                            "EFI_NO_MAPPING",
                                            "EFI_TIMEOUT",
                                            "EFI_NOT_STARTED",
                                            "EFI_ALREADY_STARTED",
                                            "EFI_ABORTED",
                                            "EFI_ICMP_ERROR",
                                            "EFI_TFTP_ERROR",
                                            "EFI_PROTOCOL_ERROR",
                                            "EFI_INCOMPATIBLE_VERSION",
                                            "EFI_SECURITY_VIOLATION",
                                            "EFI_CRC_ERROR",
                                            "EFI_END_OF_MEDIA",
                                            "EFI_UNDEFINED_29",
                                            "EFI_UNDEFINED_30"};
constexpr std::string_view kPiErrors[] = {"EFI_INTERRUPT_PENDING", "EFI_REQUEST_UNLOAD_IMAGE",
                                          "EFI_NOT_AVAILABLE_YET"};
constexpr std::string_view kOemErrors[] = {"", "EFI_DBE_EOF", "EFI_DBE_BOF"};

std::span<const std::string_view> NamesOfClass(EFI_STATUS status) {
  const bool is_pi = (status & kPiBit) != 0;
  const bool is_oem = (status & kOemBit) != 0;
  if (Failed(status)) {
    if (is_pi) return kPiErrors;
    if (is_oem) return kOemErrors;
    return kUefiErrors;
  }
  if (is_pi) return kPiWarnings;
  if (is_oem) return {};
  return kUefiWarnings;
}

}  // namespace

std::string_view GetStatusName(EFI_STATUS status) {
  const std::span<const std::string_view> names = NamesOfClass(status);
  const uint64_t code = status & ~(EFI_ERROR_BIT | kOemBit | kPiBit);
  return code < names.size() ? names[code] : std::string_view();
}

}  // namespace vorq
