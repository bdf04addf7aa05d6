// Takes the machine over as an operating system does and logs the standard Timeout variable as it
// then reads it. When its load options are a number of seconds, it writes that, as the operating
// system's boot manager tool does, and resets the machine.

#include <optional>
#include <string_view>
#include <utility>

#include "tests/system/harness/take_over.h"
#include "uefi/image_main.h"
#include "uefi/protocol.h"

namespace vorq {
namespace {

constexpr uint32_t kTimeoutAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr uint16_t kDecimalBase = 10;
constexpr size_t kMostDigits = 5;

std::optional<uint16_t> SecondsToWrite(EFI_HANDLE image) {
  const auto* loaded = uefi::HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image).ValueOr(nullptr);
  if (loaded == nullptr) return std::nullopt;
  const auto* text = static_cast<const char16_t*>(loaded->LoadOptions);
  const size_t units = loaded->LoadOptionsSize / sizeof(char16_t);
  uint16_t seconds = 0;
  size_t digits = 0;
  for (; digits < units && digits < kMostDigits && text[digits] >= u'0' && text[digits] <= u'9';
       ++digits) {
    seconds = static_cast<uint16_t>(seconds * kDecimalBase + (text[digits] - u'0'));
  }
  return digits > 0 ? std::optional(seconds) : std::nullopt;
}

void LogSeconds(std::string_view what, std::optional<uint16_t> seconds) {
  char digits[kMostDigits] = {};
  size_t length = 0;
  for (uint16_t rest = seconds.value_or(0); seconds && (length == 0 || rest != 0);
       rest /= kDecimalBase) {
    digits[length++] = static_cast<char>('0' + rest % kDecimalBase);
  }
  for (size_t i = 0; i < length / 2; ++i) std::swap(digits[i], digits[length - 1 - i]);
  board::LogParts({"timeout: ", what, seconds ? std::string_view(digits, length) : "none"});
}

EFI_STATUS Probe(EFI_HANDLE image) {
  const std::optional<uint16_t> to_write = SecondsToWrite(image);
  board::ExitBootServicesAsAnOs(image);

  EFI_RUNTIME_SERVICES& runtime = uefi::RuntimeServices();
  uint16_t seconds = 0;
  size_t size = sizeof(seconds);
  const bool found =
      Succeeded(runtime.GetVariable(u"Timeout", &EFI_GLOBAL_VARIABLE, nullptr, &size, &seconds));
  LogSeconds("read ", found ? std::optional(seconds) : std::nullopt);
  if (to_write &&
      Succeeded(runtime.SetVariable(u"Timeout", &EFI_GLOBAL_VARIABLE, kTimeoutAttributes,
                                    sizeof(*to_write), &*to_write))) {
    LogSeconds("wrote ", to_write);
    runtime.ResetSystem(EfiResetWarm, EFI_SUCCESS, 0, nullptr);
  }
  for (;;) asm volatile("hlt");
}

}  // namespace
}  // namespace vorq

EFI_STATUS ImageMain(EFI_HANDLE image) { return vorq::Probe(image); }
