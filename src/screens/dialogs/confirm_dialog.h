// The questions that the setup asks before it saves, loads or leaves. Each function shows one and
// returns; the dialog acts on the answer.
#pragma once

namespace vorq::screens {

void ConfirmSaveAndExit();
// Saves and resets without writing the change log; the F10 dialog's save is the one that logs.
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
