// The screen between power-on and boot: the logo, or the text screen with the POST messages.
#pragma once

#include <optional>

#include "base/instance.h"
#include "gfx/bitmap.h"
#include "uefi/event.h"

namespace vorq::post {

struct PostScreen : Instance<PostScreen> {
  bool started = false;
  // Polls the hot keys until the main flow takes over.
  uefi::Event timer;
};

// The member of HookEngineStart.
void InitPostTextState();

// Asks for the boot password, shows the logo or the text screen, and starts polling the hot keys.
// It usually runs inside a notification, where nothing can be waited for.
void StartPostScreen();
void FinishPostScreenStart();
void StopPostTimer();

// Takes the logo off the screen and tells the operating system so.
void HideBootLogo();
void SwitchToTextPostScreen();

// For a prompt that interrupts the logo. Without the logo there is no copy, and the restore draws
// the text screen anew.
std::optional<gfx::Bitmap> SaveGraphicsScreen();
void RestoreGraphicsScreen(const std::optional<gfx::Bitmap>& copy);

}  // namespace vorq::post
