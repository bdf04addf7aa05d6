// Into the setup's pages and out of them again.
#pragma once

#include "base/status.h"

namespace vorq::screens {

class Session;

// Prepares the engine, once in a session, and shows the first page. After a failure the screen
// stays black.
EFI_STATUS EnterSetupPages(Session& session);

// A plain black page, behind the boot popup and while the engine is prepared.
void ShowBackdropPage(Session& session);
bool IsBackdropPageShown(Session& session);

// For an owner that asks to leave its form: goes to the parent form, or asks whether to exit.
void LeaveCurrentForm(Session& session);

// Part of discarding the changes: hides the on-screen keyboard and restores the language.
void DiscardSessionBuffers(Session& session);

}  // namespace vorq::screens
