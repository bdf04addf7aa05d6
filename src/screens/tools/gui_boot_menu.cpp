#include "screens/tools/gui_boot_menu.h"

#include "contracts/board_item_control.h"
#include "engine/hii_strings.h"
#include "pictures/ids.h"
#include "post/boot/boot_menu.h"
#include "post/post.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/kiv/kiv_page.h"
#include "screens/model/show_page.h"
#include "screens/session/boot_attempt.h"
#include "screens/session/session.h"
#include "strings/tools.h"

namespace vorq::screens {

void OpenGuiBootMenu(Session& session) {
  const post::BootOptions& options = session.post().boot_options();
  std::vector<size_t> entries;
  std::vector<String> names;
  const size_t count = post::CountBootMenuEntries(options);
  for (size_t entry = 0; entry < count; ++entry) {
    if (post::IsBootMenuEntryDisabled(options, entry)) continue;
    entries.push_back(entry);
    names.push_back(post::GetBootMenuEntryName(options, entry).value_or(String()));
  }
  if (entries.empty()) {
    ShowMessageBoxIds(session, strings::kGuiBootMenu, strings::kNothingToBoot);
    return;
  }

  const Result<size_t> row =
      RunPopupList(session, {.title = engine::GetOwnString(strings::kGuiBootMenu),
                             .items = std::move(names),
                             .picture = pictures::kDialogBoot,
                             .offers_ok = false});
  if (row) BootEntryFromSetup(session, entries[*row]);
}

}  // namespace vorq::screens
