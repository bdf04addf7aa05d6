#include "post/security/passwords.h"

#include <algorithm>

#include "base/secret_in_hand.h"
#include "contracts/key_code_input.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "engine/variable_cache.h"
#include "post/boot/status_codes.h"
#include "post/keys/console_input.h"
#include "post/post.h"
#include "post/screen/text_layout.h"
#include "post/screen/text_screen.h"
#include "post/security/password_box.h"
#include "post/ui_provider.h"
#include "strings/boot.h"
#include "uefi/firmware.h"
#include "uefi/protocol.h"
#include "uefi/status_code.h"
#include "uefi/variable.h"

namespace vorq::post {
namespace {

constexpr uefi::VariableKey kSystemAccess{u"SystemAccess",
                                          "E770BB69-BCB4-4D04-9E97-23FF9456FEAC"_guid};
constexpr uefi::VariableKey kCheckUserPassword{u"CheckUserPSW",
                                               "EF08280A-BC68-491B-AB3B-592562DAE583"_guid};
constexpr uint8_t kTries = 3;
constexpr int kFieldWidth = kMaxPasswordLength;

using TypedPassword = std::array<char16_t, kMaxPasswordLength + 1>;

// Upper-cases `typed`, since a field may also hold its password so.
AccessLevel LevelOpenedBy(engine::VariableCache& cache, TypedPassword& typed) {
  std::optional<EngineSetupRecord> record = ReadPasswordRecord(cache);
  const ScopeExit forget([&record] { WipeRecord(record); });
  if (!record) return AccessLevel::None;
  Bytes encoded = EncodePasswordCopy(FieldText(typed), sizeof(PasswordField));
  const ScopeExit wipe([&encoded] { Wipe(encoded); });
  UpperCaseText(typed);
  return record->LevelOpenedBy(ElementBytes(typed).first(sizeof(PasswordField)), encoded);
}

AccessLevel ReadUntilAccepted(Post& post, uint8_t& tries, CellPosition input) {
  while (tries > 0) {
    TypedPassword typed = {};
    const ScopeExit wipe([&typed] { Wipe(MutableElementBytes(typed)); });
    const EFI_STATUS status = ReadPasswordText(post, typed, input);
    if (status == EFI_ABORTED) continue;
    if (status == EFI_TIMEOUT) break;
    if (const AccessLevel level = LevelOpenedBy(post.cache(), typed); level != AccessLevel::None)
      return level;
    --tries;
    ShowPasswordBoxMessage(post, kFieldWidth, strings::kInvalidPassword, input,
                           tries > 0 ? MessageEnd::ErasedAtEnter : MessageEnd::Stays);
  }
  return AccessLevel::None;
}

[[noreturn]] void HaltForGood() {
  constexpr size_t kPauseMs = 1;
  while (true) {
    if (!PollUntilKey()) uefi::StallMilliseconds(kPauseMs);
  }
}

void PassGate(Post& post, PasswordGate gate) {
  uint8_t tries = kTries;
  {
    const SecretInHand in_hand;
    if (const auto provider = ShareEngineStateWithUiProvider(post)) {
      SetSystemAccess(post, (*provider)->PromptForPassword(gate, &tries, nullptr));
    } else {
      PromptForPassword(post, tries);
    }
  }
  if (post.access_level == AccessLevel::None) HaltForGood();
}

}  // namespace

Bytes EncodePasswordCopy(StringView text, size_t width) {
  Bytes stored(width);
  if (text.empty()) return stored;
  std::vector<char16_t> units(width / sizeof(char16_t));
  text.copy(units.data(), units.size());
  engine::CallEncodePasswordHook(units);
  CopyBytes(stored, ElementBytes(units));
  Wipe(MutableElementBytes(units));
  return stored;
}

std::optional<EngineSetupRecord> ReadPasswordRecord(engine::VariableCache& cache) {
  Bytes value = cache.GetCachedVariableCopy(engine::kVarIndexEngineSetup);
  const ScopeExit wipe([&value] { Wipe(value); });
  if (value.size() != sizeof(EngineSetupRecord)) {
    Wipe(value);
    value = cache.ReadVariableByIndex(engine::kVarIndexEngineSetup);
  }
  if (value.size() != sizeof(EngineSetupRecord)) return std::nullopt;
  return *ReadAt<EngineSetupRecord>(value);
}

void WipeRecord(std::optional<EngineSetupRecord>& record) {
  if (record) Wipe(MutableBytesOf(*record));
}

InstalledPasswords GetInstalledPasswords(engine::VariableCache& cache) {
  std::optional<EngineSetupRecord> record = ReadPasswordRecord(cache);
  const ScopeExit forget([&record] { WipeRecord(record); });
  if (!record) return {};
  return {IsInstalled(record->user_password), IsInstalled(record->administrator_password)};
}

void SetSystemAccess(Post& post, AccessLevel level) {
  post.access_level = level;
  if (level == AccessLevel::None) return;
  uefi::WriteVariable(kSystemAccess, uefi::kVolatile, BytesOf(level == AccessLevel::User));
}

bool CheckBootPassword(Post& post) {
  if (post.access_level != AccessLevel::None || !GetInstalledPasswords(post.cache()).user)
    return false;
  PassGate(post, PasswordGate::Boot);
  return true;
}

bool CheckUserPasswordHook(Post& post) {
  const FastBootPolicy* policy = post.fast_boot_policy;
  const bool skipped = policy != nullptr && policy->enabled != 0 && policy->check_password != 1 &&
                       uefi::ReadVariableAs<uint8_t>(kCheckUserPassword).ValueOr(0) == 0;
  return !skipped && CheckBootPassword(post);
}

void CheckSetupPassword(Post& post) {
  if (post.access_level != AccessLevel::None) return;
  if (GetInstalledPasswords(post.cache()).administrator) {
    PassGate(post, PasswordGate::Setup);
  } else {
    SetSystemAccess(post, AccessLevel::Administrator);
  }
}

AccessLevel PromptForPassword(Post& post, uint8_t& tries) {
  uefi::BroadcastProtocolGuid(boot_signal::kPasswordPromptStarts);
  uefi::ReportStatus(EFI_PROGRESS_CODE, kCodePasswordPrompt);
  engine::CallPollPostKeysHook();
  ResetConsoleInput();

  // Only the buffer comes back, so that a refusal stays on the console.
  const TextScreenBuffer covered = post.text_screen().SaveTextScreen();
  const int message_width = WidthInCells(engine::GetOwnString(strings::kInvalidPassword));
  const CellPosition input =
      DrawPasswordBox(post, strings::kEnterPassword, std::max(message_width, kFieldWidth));

  AccessLevel level = ReadUntilAccepted(post, tries, input);
  if (level == AccessLevel::None) {
    uefi::BroadcastProtocolGuid(boot_signal::kPasswordRefused);
    uefi::ReportStatus(uefi::kMajorErrorCode, kCodeInvalidPassword);
    ShowPasswordBoxMessage(post, kFieldWidth, strings::kInvalidPassword, input, MessageEnd::Stays);
  } else {
    post.text_screen().ResetTextScreen();
    post.text_screen().FlushTextScreen();
    if (!GetInstalledPasswords(post.cache()).administrator) level = AccessLevel::Administrator;
    SetSystemAccess(post, level);
    uefi::BroadcastProtocolGuid(level == AccessLevel::User ? boot_signal::kUserGranted
                                                           : boot_signal::kAdministratorGranted);
  }
  uefi::BroadcastProtocolGuid(boot_signal::kPasswordPromptEnded);
  post.text_screen().live = covered;
  return level;
}

}  // namespace vorq::post
