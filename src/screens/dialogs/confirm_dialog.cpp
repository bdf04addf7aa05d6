#include "screens/dialogs/confirm_dialog.h"

#include "engine/defaults.h"
#include "engine/engine.h"
#include "engine/hii_context.h"
#include "engine/hooks.h"
#include "engine/languages.h"
#include "engine/save.h"
#include "engine/values.h"
#include "screens/advanced/advanced_page.h"
#include "screens/dialogs/confirmation.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/dialogs/saving.h"
#include "screens/front/front_page.h"
#include "screens/kiv/kiv_page.h"
#include "screens/model/show_page.h"
#include "screens/session/session.h"
#include "screens/session/setup_pages.h"
#include "strings/dialogs.h"

namespace vorq::screens {
namespace {

// After many values have changed at once, which can also change the lists in a form.
void ShowReloadedValues(Session& session) {
  RefreshBootScreens(session);
  if (session.current_screen_node == AdvancedModePage(session)) ShowAdvancedModePage(session);
}

// A reset stays due only for what has been saved.
void DropEdits(Session& session) {
  engine::LoadPreviousValues(session.engine());
  RefreshSetupScreens(session);
  session.engine().values().NoteSaved(false);
}

void SaveAndExit(Session& session) {
  if (SaveSettings(session)) EndSession(session);
}

// Writes no change log (see ConfirmSaveAndReset).
void SaveAndReset(Session& session) {
  if (SaveSettings(session)) EndSessionWithReset(session);
}

void SaveChanges(Session& session) {
  if (SaveSettings(session)) session.engine().values().NoteSaved(true);
}

void ExitWithoutSaving(Session& session) {
  DropEdits(session);
  EndSession(session);
}

void DiscardChanges(Session& session) {
  DropEdits(session);
  DiscardSessionBuffers(session);
  ShowFrontPage(session);
}

void ResetWithoutSaving(Session& session) {
  session.engine().values().NoteSaved(false);
  EndSessionWithReset(session);
}

void LoadPreviousValues(Session& session) {
  engine::LoadPreviousValues(session.engine());
  const std::string_view language =
      AsciiFromBytes(session.engine().values().defaults_build_language);
  if (!language.empty()) session.engine().hii().languages.SetCurrentLanguageCode(language);
  ShowReloadedValues(session);
}

void LoadOptimizedDefaults(Session& session) {
  engine::CallLoadDefaultsHook(session.engine().values().std_defaults_set);
  OnKivDefaultsLoaded(session);
  ShowReloadedValues(session);
}

void SaveUserDefaults(Session& session) {
  if (engine::SaveUserDefaults(session.engine()) != EFI_SUCCESS) {
    ShowMessageBoxIds(session, strings::kErrorTitle, strings::kSaveFailed);
    return;
  }
  session.screens().saved_language_code = session.engine().hii().languages.CurrentLanguageCode();
}

void RestoreUserDefaults(Session& session) {
  engine::LoadUserDefaults(session.engine());
  ShowReloadedValues(session);
}

}  // namespace

void ConfirmSaveAndExit(Session& session) {
  Confirm(session, {strings::kSaveAndExitTitle, strings::kSaveAndExitQuestion,
                    [&session] { SaveAndExit(session); }});
}

void ConfirmSaveAndReset(Session& session) {
  Confirm(session, {strings::kSaveAndResetTitle, strings::kSaveAndResetQuestion,
                    [&session] { SaveAndReset(session); }});
}

void ConfirmExitWithoutSaving(Session& session) {
  Confirm(session, {strings::kExitTitle, strings::kExitQuestion,
                    [&session] { ExitWithoutSaving(session); }});
}

void ConfirmDiscardChanges(Session& session) {
  Confirm(session,
          {strings::kExitTitle, strings::kExitQuestion, [&session] { DiscardChanges(session); }});
}

void ConfirmResetWithoutSaving(Session& session) {
  Confirm(session, {strings::kResetTitle, strings::kResetQuestion,
                    [&session] { ResetWithoutSaving(session); }});
}

void ConfirmSaveChanges(Session& session) {
  Confirm(session,
          {strings::kSaveTitle, strings::kSaveQuestion, [&session] { SaveChanges(session); }});
}

void ConfirmLoadPreviousValues(Session& session) {
  Confirm(session, {strings::kPreviousValuesTitle, strings::kPreviousValuesQuestion,
                    [&session] { LoadPreviousValues(session); }});
}

void ConfirmLoadOptimizedDefaults(Session& session) {
  Confirm(session, {strings::kDefaultsTitle, strings::kDefaultsQuestion,
                    [&session] { LoadOptimizedDefaults(session); }});
}

void ConfirmSaveUserDefaults(Session& session) {
  Confirm(session, {strings::kSaveUserDefaultsTitle, strings::kSaveQuestion,
                    [&session] { SaveUserDefaults(session); }});
}

void ConfirmRestoreUserDefaults(Session& session) {
  Confirm(session, {strings::kUserDefaultsTitle, strings::kUserDefaultsQuestion,
                    [&session] { RestoreUserDefaults(session); }});
}

void ShowSecureBootWarning(Session& session) {
  Confirm(session, {.title = strings::kWarningTitle,
                    .message = strings::kSecureBootWarning,
                    .tone = MessageTone::Warning});
}

}  // namespace vorq::screens
