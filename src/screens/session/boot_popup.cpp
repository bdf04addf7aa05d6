#include "screens/session/boot_popup.h"

#include "engine/hooks.h"
#include "post/boot/boot_menu.h"
#include "post/post.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/session/boot_attempt.h"
#include "screens/session/session.h"
#include "screens/session/setup_pages.h"

namespace vorq::screens {
namespace {

void RunGuiBootOverrideMenu(Session& session, const std::vector<String>& names) {
  ShowBackdropPage(session);
  post::AskForBootMenuEntry(session.post(), names, true, GuiShowPostMenu);
}

}  // namespace

void ShowGuiBootPopup(Session& session) {
  post::Post& post = session.post();
  RunGuiBootOverrideMenu(session, post::StartBootPopup(post));
  {
    const BootAttempt attempt(post);
    engine::CallHook(engine::HookId::HookBootPopupSelection);
  }
  post.enter_setup_requested = true;
}

}  // namespace vorq::screens
