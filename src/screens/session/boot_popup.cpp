#include "screens/session/boot_popup.h"

#include "engine/engine.h"
#include "engine/hii_context.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "post/boot/boot_menu.h"
#include "post/post.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/session/boot_attempt.h"
#include "screens/session/session.h"
#include "screens/session/setup_pages.h"
#include "strings/setup.h"

namespace vorq::screens {
namespace {

void RunGuiBootOverrideMenu(Session& session, const std::vector<String>& names) {
  post::Post& post = session.post();
  std::vector<PostMenuItem> items(names.size() + 1);
  for (size_t entry = 0; entry < names.size(); ++entry) {
    const bool listed = !names[entry].empty() && !post::IsBootMenuEntryDisabled(post, entry);
    // Entries with the same name still need ids of their own: the menu answers by id.
    items[entry].string_id = listed
                                 ? engine::NewStringAllLanguages(engine::kOwnPackage, names[entry])
                                 : PostMenuItem::kUnlistedStringId;
  }
  items.back().string_id = strings::kEnterSetup;

  ShowBackdropPage(session);
  uint16_t choice = 0;
  const EFI_STATUS status = GuiShowPostMenu(
      session.engine().hii().own_handle, strings::kSelectBootDevice, strings::kBootMenuKeys,
      items.data(), static_cast<uint16_t>(items.size()), &choice);
  if (status == EFI_ABORTED) engine::CallHook(engine::HookId::HookBeforeBoot);
  if (Failed(status)) return;
  if (choice == names.size()) {
    post.enter_setup_requested = true;
  } else {
    post.selected_boot_menu_entry = choice;
  }
}

}  // namespace

void ShowGuiBootPopup(Session& session) {
  post::Post& post = session.post();
  post.enter_setup_requested = false;
  post.selected_boot_menu_entry.reset();
  RunGuiBootOverrideMenu(session, post::PrepareBootOverrideList(post).ValueOr({}));
  {
    const BootAttempt attempt(post);
    engine::CallHook(engine::HookId::HookBootPopupSelection);
  }
  post.enter_setup_requested = true;
}

}  // namespace vorq::screens
