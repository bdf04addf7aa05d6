// Routes what the widgets report: to the item, and keys that it leaves to the setup hot keys.
#include "screens/model/item.h"
#include "screens/session/hot_keys.h"
#include "screens/session/session.h"

namespace vorq::screens {
namespace {

using gui::ItemAction;

void FollowFocusAndPickers(Session& session, const gui::ItemReport& report) {
  if (report.action == ItemAction::PageFocus) {
    session.current_record = static_cast<ItemRecord*>(report.focused_item);
  } else if (report.action == ItemAction::Refresh) {
    const uint64_t parameter = NumberOf(report.parameter);
    if (parameter == gui::kPickerPanelOpened) session.tick_refresh_enabled = false;
    if (parameter == gui::kPickerPanelClosed) session.tick_refresh_enabled = true;
  }
}

}  // namespace

void OnItemAction(gui::ItemReport& report) {
  const RefPtr<ItemRecord> record = static_cast<ItemRecord*>(report.item);
  if (!record) return;
  // The widgets' callbacks are bound before any session is at hand; this is where one is found.
  Session& session = Session::Get();
  FollowFocusAndPickers(session, report);
  report.handled = record->OnReport(session, report);
  if (report.action != ItemAction::Key) return;

  // The screen can be captured whatever is on it.
  const KeyCodeRecord& key = report.key.record;
  if (key.scan_code == SCAN_F12 || (!report.handled && !session.modal_dialog_active)) {
    report.handled |= DispatchSetupHotKey(session, key);
  }
}

}  // namespace vorq::screens
