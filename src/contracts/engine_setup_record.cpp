#include "contracts/engine_setup_record.h"

#include "base/build_settings.h"
#include "base/text.h"

namespace vorq {

void EncodePassword(std::span<char16_t> text) {
  UpperCaseText(text);
  for (size_t i = 0; i < text.size(); ++i) {
    text[i] ^= static_cast<char16_t>((i + 1) * settings::kPasswordEncodingConstant);
  }
}

AccessLevel EngineSetupRecord::LevelOpenedBy(ByteView plain, ByteView encoded) const {
  const auto opens = [&](const PasswordField& field) {
    return IsInstalled(field) && (SameBytes(field, encoded) || SameBytes(field, plain));
  };
  if (opens(administrator_password)) return AccessLevel::Administrator;
  return opens(user_password) ? AccessLevel::User : AccessLevel::None;
}

}  // namespace vorq
