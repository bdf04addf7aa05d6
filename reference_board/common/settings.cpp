#include "reference_board/common/settings.h"

#include "uefi/variable.h"

namespace vorq::board {

std::optional<Bytes> SettingBytes(StringView name) {
  Result<Bytes> bytes = uefi::GetVariableCopy({name, kSettingsVendor});
  if (!bytes) return std::nullopt;
  return *std::move(bytes);
}

std::optional<String> Setting(StringView name) {
  const std::optional<Bytes> bytes = SettingBytes(name);
  if (!bytes) return std::nullopt;
  return Utf16FromBytes(*bytes);
}

uint64_t NumberSetting(StringView name, uint64_t fallback) {
  return ParseUnsigned(Setting(name).value_or(u"")).value_or(fallback);
}

}  // namespace vorq::board
