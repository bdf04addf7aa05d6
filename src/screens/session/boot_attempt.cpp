#include "screens/session/boot_attempt.h"

#include "gui/core/application.h"
#include "gui/core/display.h"
#include "gui/core/toolkit.h"
#include "post/boot/boot_menu.h"
#include "post/post.h"
#include "post/screen/post_display.h"
#include "screens/model/show_page.h"

namespace vorq::screens {

BootAttempt::BootAttempt() {
  gui::GetDisplay().SaveScreen();
  if (gui::CPointerDevice* pointer = gui::GetApplication().GetPointerDevice()) pointer->Suspend();
}

BootAttempt::~BootAttempt() {
  if (gui::CPointerDevice* pointer = gui::GetApplication().GetPointerDevice()) pointer->Resume();
  post::Post::Get().display().SetClosestGraphicsMode(gui::GetDisplay().GetSize());
  gui::GetDisplay().RestoreScreen();
}

void BootEntryFromSetup(Session& session, size_t entry) {
  {
    const BootAttempt attempt;
    static_cast<void>(post::BootBootMenuEntry(entry));
  }
  ShowCurrentScreen(session);
}

}  // namespace vorq::screens
