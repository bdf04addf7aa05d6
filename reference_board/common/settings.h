// The board's jumpers: what is fitted and how it behaves, chosen from outside before it starts.
#pragma once

#include <optional>

#include "base/guid.h"
#include "base/text.h"

namespace vorq::board {

// Each setting is a variable of this vendor, holding UTF-16 text or plain bytes.
inline constexpr EFI_GUID kSettingsVendor = "C3F1A7D2-58B4-4E0C-9D26-71E8B5A4F903"_guid;

std::optional<Bytes> SettingBytes(StringView name);
std::optional<String> Setting(StringView name);
// The setting is written in decimal.
uint64_t NumberSetting(StringView name, uint64_t fallback = 0);

}  // namespace vorq::board
