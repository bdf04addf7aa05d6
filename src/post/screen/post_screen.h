// The screen between power-on and boot: the logo, or the text screen with the POST messages.
#pragma once

#include <optional>

#include "gfx/bitmap.h"
#include "uefi/event.h"

namespace vorq::post {

class Post;

struct PostScreen {
  bool started = false;
  // Polls the hot keys until the main flow takes over.
  uefi::Event timer;
};

// A member of HookEngineStart.
void InitPostTextState(Post& post);

// Asks for the boot password, shows the logo or the text screen, and starts polling the hot keys.
// It usually runs inside a notification, where nothing can be waited for.
void StartPostScreen(Post& post);
void FinishPostScreenStart(Post& post);
void StopPostTimer(Post& post);

// Takes the logo off the screen and tells the operating system so.
void HideBootLogo(Post& post);
void SwitchToTextPostScreen(Post& post);
// The logo, or whatever a boot image left, gives way to an empty text screen with its cursor at
// the top.
void ClearToTextScreen(Post& post);

// For a prompt that interrupts the logo. Without the logo there is no copy, and the restore draws
// the text screen anew.
std::optional<gfx::Bitmap> SaveGraphicsScreen(Post& post);
void RestoreGraphicsScreen(Post& post, const std::optional<gfx::Bitmap>& copy);

}  // namespace vorq::post
