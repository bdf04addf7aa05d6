// The questions that the setup asks before it saves, loads or leaves. Each function shows one and
// returns; the dialog acts on the answer.
#pragma once

namespace vorq::screens {

void ConfirmSaveAndExit();
void ConfirmSaveAndReset();
void ConfirmExitWithoutSaving();
void ConfirmDiscardChanges();
void ConfirmResetWithoutSaving();
void ConfirmSaveChanges();
void ConfirmLoadPreviousValues();
void ConfirmLoadOptimizedDefaults();
void ConfirmSaveUserDefaults();
void ConfirmRestoreUserDefaults();

// Says why a shell may not have started.
void ShowSecureBootWarning();

}  // namespace vorq::screens
