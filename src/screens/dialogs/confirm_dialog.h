// The questions that the setup asks before it saves, loads or leaves. Each function shows one and
// returns; the dialog acts on the answer.
#pragma once

namespace vorq::screens {

class Session;

void ConfirmSaveAndExit(Session& session);
// Saves and resets without writing the change log; the F10 dialog's save is the one that logs.
void ConfirmSaveAndReset(Session& session);
void ConfirmExitWithoutSaving(Session& session);
void ConfirmDiscardChanges(Session& session);
void ConfirmResetWithoutSaving(Session& session);
void ConfirmSaveChanges(Session& session);
void ConfirmLoadPreviousValues(Session& session);
void ConfirmLoadOptimizedDefaults(Session& session);
void ConfirmSaveUserDefaults(Session& session);
void ConfirmRestoreUserDefaults(Session& session);

// Says why a shell may not have started.
void ShowSecureBootWarning(Session& session);

}  // namespace vorq::screens
