// Into the setup's pages and out of them again.
#pragma once

#include "base/status.h"

namespace vorq::screens {

// Prepares the engine, once in a session, and shows the first page. After a failure the screen
// stays black.
EFI_STATUS EnterSetupPages();

// A plain black page, behind the boot popup and while the engine is prepared.
void ShowBackdropPage();
bool IsBackdropPageShown();

// For an owner that asks to leave its form: goes to the parent form, or asks whether to exit.
void LeaveCurrentForm();

// Part of discarding the changes: hides the on-screen keyboard and restores the language.
void DiscardSessionBuffers();

}  // namespace vorq::screens
