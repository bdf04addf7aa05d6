#include "screens/dialogs/password_change.h"

#include "base/scope.h"
#include "engine/engine.h"
#include "engine/forms/callbacks.h"
#include "engine/ifr/readers.h"
#include "engine/variable_cache.h"
#include "post/security/hdd_setup.h"
#include "post/security/passwords.h"

namespace vorq::screens {
namespace {

using engine::ControlRecord;

// A drive keeps its passwords itself.
bool IsDrivePassword(const ControlRecord& control) {
  return control.variable_index == engine::kVarIndexHddSecurity;
}

// Other form owners expect their passwords as typed.
Bytes StoredForm(const ControlRecord& control, StringView text) {
  const size_t width = engine::GetIfrStorageWidth(control.question);
  if (engine::IsPasswordVariableControl(control)) return post::EncodePasswordCopy(text, width);
  Bytes stored(width);
  CopyBytes(stored, ElementBytes(text));
  return stored;
}

Bytes ReadStoredPassword(const ControlRecord& control) {
  Bytes stored(engine::GetIfrStorageWidth(control.question));
  engine::GetVariableValue(control.variable_index, control.var_offset, stored);
  return stored;
}

bool IsCurrentPassword(post::HddSecurity& drives, const ControlRecord& control, StringView text) {
  if (IsDrivePassword(control))
    return Succeeded(post::CheckHddPasswordEntry(drives, control, text));
  Bytes typed = StoredForm(control, text);
  Bytes stored = ReadStoredPassword(control);
  const ScopeExit wipe([&] {
    Wipe(typed);
    Wipe(stored);
  });
  return typed == stored;
}

bool HasValidLength(const ControlRecord& control, StringView text) {
  return text.size() >= engine::GetIfrMinimum(control.question) &&
         text.size() <= engine::GetIfrMaximum(control.question);
}

}  // namespace

PasswordEntry::~PasswordEntry() {
  for (String* text : {&current, &fresh, &confirmation}) Wipe(MutableElementBytes(*text));
}

bool HasStoredPassword(post::HddSecurity& drives, const ControlRecord& control) {
  if (IsDrivePassword(control)) return Succeeded(post::CheckHddPasswordEntry(drives, control));
  Bytes stored = ReadStoredPassword(control);
  String text = Utf16FromBytes(stored);
  const ScopeExit wipe([&] {
    Wipe(stored);
    Wipe(MutableElementBytes(text));
  });
  return !text.empty();
}

PasswordCheckResult ValidatePasswordEntry(engine::Engine& engine, post::HddSecurity& drives,
                                          const ControlRecord& control, PasswordEntry entry) {
  using enum PasswordCheckResult;
  // The setup's own passwords and the drives' do not depend on case.
  if (engine::IsPasswordVariableControl(control)) {
    for (String* text : {&entry.current, &entry.fresh, &entry.confirmation}) UpperCaseText(*text);
  }
  if (HasStoredPassword(drives, control)) {
    if (entry.current.empty()) return Refused;
    if (!IsCurrentPassword(drives, control, entry.current)) return CurrentIsWrong;
    if (entry.fresh.empty() && entry.confirmation.empty() && !IsDrivePassword(control)) {
      return ToBeCleared;
    }
  }
  if (entry.fresh != entry.confirmation || !HasValidLength(control, entry.fresh)) return Refused;
  return StorePassword(engine, drives, control, entry.fresh) == EFI_SUCCESS ? Stored : Refused;
}

EFI_STATUS StorePassword(engine::Engine& engine, post::HddSecurity& drives,
                         const ControlRecord& control, StringView text) {
  engine::SavePreviousString(engine, &control, text);
  engine::SavePreviousValue(engine, &control);
  if (IsDrivePassword(control)) {
    TRY(post::SetHddPasswordFromControl(drives, control, text));
    post::RefreshHddSecurityConfig(drives);
  } else {
    Bytes stored = StoredForm(control, text);
    const ScopeExit wipe([&stored] { Wipe(stored); });
    TRY(engine::SetVariableValue(control.variable_index, control.var_offset, stored));
  }
  if (!control.interactive()) return EFI_SUCCESS;
  // An owner that refuses has the previous password put back; one without a callback has no say.
  const EFI_STATUS answer =
      engine::RunControlCallback(engine, control, engine::CallbackKind::Change);
  return answer == EFI_NOT_FOUND ? EFI_SUCCESS : answer;
}

}  // namespace vorq::screens
