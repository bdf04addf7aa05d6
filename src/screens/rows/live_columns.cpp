#include "screens/rows/live_columns.h"

#include <algorithm>

#include "contracts/setup_variable.h"
#include "screens/board/live_dram.h"
#include "screens/rows/control_rows.h"
#include "screens/session/session.h"

namespace vorq::screens {
namespace {

constexpr uint16_t kMemoryForms[] = {kTuningFormId, kDramTimingFormId};
constexpr uint8_t kRefreshTicks = 3;

}  // namespace

void InsertLiveColumns(Session& session, PageItemNode& row, const engine::ControlRef& control,
                       uint16_t form_id) {
  if (std::ranges::count(kMemoryForms, form_id) == 0) return;
  if (control->type != ControlType::OneOf && control->type != ControlType::String) return;
  const uint16_t key = control->prompt_id;
  for (const LiveColumn column : session.Part<LiveDram>().FindColumns(key)) {
    const RowRole role = column == LiveColumn::Voltage ? RowRole::LiveVoltage : RowRole::LiveTiming;
    OwnItem& item = AppendChildItem(row, role, gui::WidgetType::Label).Own();
    item.value = [&session, key, column, form_id]() -> gui::Value {
      if (session.current_form_id != form_id) return {};
      return session.Part<LiveDram>().FormatLiveItemValue(key, column);
    };
    item.state = [&session, control] { return GetControlState(session.engine(), *control); };
    item.refresh_countdown = item.refresh_reload = kRefreshTicks;
    std::iter_swap(row.children.end() - 2, row.children.end() - 1);
  }
}

}  // namespace vorq::screens
