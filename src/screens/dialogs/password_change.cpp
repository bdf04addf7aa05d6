#include "screens/dialogs/password_change.h"

#include "base/scope.h"
#include "engine/engine.h"
#include "engine/forms/callbacks.h"
#include "engine/ifr/readers.h"
#include "engine/values.h"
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

Bytes ReadStoredPassword(engine::VariableCache& cache, const ControlRecord& control) {
  Bytes stored(engine::GetIfrStorageWidth(control.question));
  cache.GetVariableValue(control.variable_index, control.var_offset, stored);
  return stored;
}

bool IsCurrentPassword(engine::VariableCache& cache, post::HddSecurity& drives,
                       const ControlRecord& control, StringView text) {
  if (IsDrivePassword(control))
    return Succeeded(post::CheckHddPasswordEntry(cache, drives, control, text));
  Bytes typed = StoredForm(control, text);
  Bytes stored = ReadStoredPassword(cache, control);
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

bool HasStoredPassword(engine::VariableCache& cache, post::HddSecurity& drives,
                       const ControlRecord& control) {
  if (IsDrivePassword(control)) {
    return Succeeded(post::CheckHddPasswordEntry(cache, drives, control));
  }
  Bytes stored = ReadStoredPassword(cache, control);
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
  engine::VariableCache& cache = engine.values().cache;
  // The setup's own passwords and the drives' do not depend on case.
  if (engine::IsPasswordVariableControl(control)) {
    for (String* text : {&entry.current, &entry.fresh, &entry.confirmation}) UpperCaseText(*text);
  }
  const bool leaves_none = entry.fresh.empty() && entry.confirmation.empty();
  if (HasStoredPassword(cache, drives, control)) {
    if (entry.current.empty()) return Refused;
    // A drive checks the current password as it clears it, and is asked only once.
    const bool clears_drive =
        IsDrivePassword(control) && leaves_none && HasValidLength(control, entry.fresh);
    if (!clears_drive && !IsCurrentPassword(cache, drives, control, entry.current)) {
      return CurrentIsWrong;
    }
    if (leaves_none && !IsDrivePassword(control)) return ToBeCleared;
  }
  if (entry.fresh != entry.confirmation || !HasValidLength(control, entry.fresh)) return Refused;
  switch (StorePassword(engine, drives, control, entry.fresh, entry.current)) {
    case EFI_SUCCESS: return Stored;
    case EFI_SECURITY_VIOLATION: return CurrentIsWrong;
    default: return Refused;
  }
}

EFI_STATUS StorePassword(engine::Engine& engine, post::HddSecurity& drives,
                         const ControlRecord& control, StringView text, StringView current) {
  engine::VariableCache& cache = engine.values().cache;
  engine::SavePreviousString(engine, &control, text);
  engine::SavePreviousValue(engine, &control);
  // For the owner's callback alone, which takes them; a store that ends before it wipes them.
  const ScopeExit forget([&engine] {
    engine::SavePreviousString(engine, nullptr, {});
    engine::SavePreviousValue(engine, nullptr);
  });
  if (IsDrivePassword(control)) {
    TRY(post::SetHddPasswordFromControl(drives, control, text, current));
    post::RefreshHddSecurityConfig(cache, drives);
  } else {
    Bytes stored = StoredForm(control, text);
    const ScopeExit wipe([&stored] { Wipe(stored); });
    TRY(cache.SetVariableValue(control.variable_index, control.var_offset, stored));
  }
  if (!control.interactive()) return EFI_SUCCESS;
  // An owner that refuses has the previous password put back; one without a callback has no say.
  const EFI_STATUS answer =
      engine::RunControlCallback(engine, control, engine::CallbackKind::Change);
  return answer == EFI_NOT_FOUND ? EFI_SUCCESS : answer;
}

}  // namespace vorq::screens
