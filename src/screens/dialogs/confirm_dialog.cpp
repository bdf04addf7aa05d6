#include "screens/dialogs/confirm_dialog.h"

#include "engine/defaults.h"
#include "engine/hooks.h"
#include "engine/languages.h"
#include "engine/save.h"
#include "engine/values.h"
#include "screens/advanced/advanced_page.h"
#include "screens/dialogs/confirmation.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/dialogs/save_dialog.h"
#include "screens/dialogs/saving.h"
#include "screens/front/front_page.h"
#include "screens/kiv/kiv_page.h"
#include "screens/model/show_page.h"
#include "screens/session/screens.h"
#include "screens/session/session.h"
#include "screens/session/setup_pages.h"
#include "strings/dialogs.h"

namespace vorq::screens {
namespace {

using engine::Values;

// After many values have changed at once, which can also change the lists in a form.
void ShowReloadedValues() {
  RefreshBootScreens();
  if (Session::Get().current_screen_node == AdvancedModePage()) ShowAdvancedModePage();
}

// A reset stays due only for what has been saved.
void DropEdits() {
  engine::LoadPreviousValues();
  RefreshSetupScreens();
  Values::Get().NoteSaved(false);
}

void SaveAndExit() {
  if (SaveSettings()) EndSession();
}

// Writes no change log (see ConfirmSaveAndReset).
void SaveAndReset() {
  if (SaveSettings()) EndSessionWithReset();
}

void SaveChanges() {
  if (SaveSettings()) Values::Get().NoteSaved(true);
}

void ExitWithoutSaving() {
  DropEdits();
  EndSession();
}

void DiscardChanges() {
  DropEdits();
  DiscardSessionBuffers();
  ShowFrontPage();
}

void ResetWithoutSaving() {
  Values::Get().NoteSaved(false);
  EndSessionWithReset();
}

void LoadPreviousValues() {
  engine::LoadPreviousValues();
  const std::string_view language = AsciiFromBytes(Values::Get().defaults_build_language);
  if (!language.empty()) engine::SetCurrentLanguageCode(language);
  ShowReloadedValues();
}

void LoadOptimizedDefaults() {
  engine::CallLoadDefaultsHook(Values::Get().std_defaults_set);
  OnKivDefaultsLoaded();
  ShowReloadedValues();
}

void SaveUserDefaults() {
  if (engine::SaveUserDefaults() != EFI_SUCCESS) {
    ShowMessageBoxIds(strings::kErrorTitle, strings::kSaveFailed);
    return;
  }
  Screens::Get().saved_language_code = engine::CurrentLanguageCode();
}

void RestoreUserDefaults() {
  engine::LoadUserDefaults();
  ShowReloadedValues();
}

}  // namespace

void ConfirmSaveAndExit() {
  Confirm({strings::kSaveAndExitTitle, strings::kSaveAndExitQuestion, SaveAndExit});
}

void ConfirmSaveAndReset() {
  Confirm({strings::kSaveAndResetTitle, strings::kSaveAndResetQuestion, SaveAndReset});
}

void ConfirmExitWithoutSaving() {
  Confirm({strings::kExitTitle, strings::kExitQuestion, ExitWithoutSaving});
}

void ConfirmDiscardChanges() {
  Confirm({strings::kExitTitle, strings::kExitQuestion, DiscardChanges});
}

void ConfirmResetWithoutSaving() {
  Confirm({strings::kResetTitle, strings::kResetQuestion, ResetWithoutSaving});
}

void ConfirmSaveChanges() { Confirm({strings::kSaveTitle, strings::kSaveQuestion, SaveChanges}); }

void ConfirmLoadPreviousValues() {
  Confirm({strings::kPreviousValuesTitle, strings::kPreviousValuesQuestion, LoadPreviousValues});
}

void ConfirmLoadOptimizedDefaults() {
  Confirm({strings::kDefaultsTitle, strings::kDefaultsQuestion, LoadOptimizedDefaults});
}

void ConfirmSaveUserDefaults() {
  Confirm({strings::kSaveUserDefaultsTitle, strings::kSaveQuestion, SaveUserDefaults});
}

void ConfirmRestoreUserDefaults() {
  Confirm({strings::kUserDefaultsTitle, strings::kUserDefaultsQuestion, RestoreUserDefaults});
}

void ShowSecureBootWarning() {
  Confirm({.title = strings::kWarningTitle,
           .message = strings::kSecureBootWarning,
           .tone = MessageTone::Warning});
}

}  // namespace vorq::screens
