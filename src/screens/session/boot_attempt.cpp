#include "screens/session/boot_attempt.h"

#include "gui/core/application.h"
#include "gui/core/display.h"
#include "gui/core/toolkit.h"
#include "post/boot/boot_menu.h"
#include "post/post.h"
#include "post/screen/post_display.h"
#include "screens/model/show_page.h"
#include "screens/session/session.h"

namespace vorq::screens {

BootAttempt::BootAttempt(post::Post& post) : post_(post) {
  gui::GetDisplay().SaveScreen();
  if (gui::CPointerDevice* pointer = gui::GetApplication().GetPointerDevice()) pointer->Suspend();
}

BootAttempt::~BootAttempt() {
  if (gui::CPointerDevice* pointer = gui::GetApplication().GetPointerDevice()) pointer->Resume();
  // The saved screen covers the whole of it, so a mode that the boot attempt left alone stays.
  post::PostDisplay& display = post_.display();
  if (display.GetGraphicsResolution() != gui::GetDisplay().GetSize()) {
    display.SetClosestGraphicsMode(gui::GetDisplay().GetSize());
  }
  gui::GetDisplay().RestoreScreen();
}

void BootEntryFromSetup(Session& session, size_t entry) {
  {
    post::Post& post = session.post();
    const BootAttempt attempt(post);
    static_cast<void>(post::BootBootMenuEntry(post, entry));
  }
  ShowCurrentScreen(session);
}

}  // namespace vorq::screens
