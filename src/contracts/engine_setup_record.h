// The KLORVXSetup variable: the passwords and the logo mode.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/bytes.h"
#include "base/guid.h"

namespace vorq {

inline constexpr size_t kMaxPasswordLength = 20;

enum class AccessLevel : uint32_t { None = 0, User = 1, Administrator = 2 };

// Padded with zeros, and without a terminator when it is full.
using PasswordText = std::array<char16_t, kMaxPasswordLength>;
// Encoded, or upper-case plain text padded with zeros. All zero: no password.
using PasswordField = std::array<uint8_t, sizeof(PasswordText)>;

inline bool IsInstalled(const PasswordField& field) { return field != PasswordField{}; }

// Upper-cases and obscures a password in place, padding included. This is no hash.
void EncodePassword(std::span<char16_t> text);

// Any mode but Text shows the logo.
enum class LogoMode : uint8_t { Text = 0, Logo = 1, NativeResolution = 2 };

struct EngineSetupRecord {
  static constexpr EFI_GUID kGuid = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"_guid;
  static constexpr char16_t kName[] = u"KLORVXSetup";

  // Takes the typed password in both of the forms that a field may hold.
  AccessLevel LevelOpenedBy(ByteView plain, ByteView encoded) const;

  PasswordField user_password;
  PasswordField administrator_password;
  LogoMode logo_mode;
};
static_assert(sizeof(EngineSetupRecord) == 81);
static_assert(offsetof(EngineSetupRecord, logo_mode) == 80);

}  // namespace vorq
