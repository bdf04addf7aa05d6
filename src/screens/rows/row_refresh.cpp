// Keeps the rows of a form current: after an edit, and at the page's tick.
#include "engine/forms/callbacks.h"
#include "engine/ifr/readers.h"
#include "gui/core/view.h"
#include "screens/model/item_passes.h"
#include "screens/model/show_page.h"
#include "screens/rows/control_rows.h"
#include "screens/rows/form_path.h"
#include "screens/session/session.h"

namespace vorq::screens {
namespace {

using engine::ControlRecord;

// A refresh interval counts tenths of a second, and a page ticks once a second.
constexpr uint32_t kIntervalsPerTick = 10;
constexpr uint32_t kClockIntervalsPerTick = 5;
// Under a SUPPRESS_IF that compares with this, an ACTION is sent at every refresh.
constexpr uint16_t kPeriodicActionMark = 11;

bool IsPeriodicAction(const ControlRecord& control) {
  return control.type == ControlType::Action &&
         engine::GetSuppressIfCompareValue(control.condition, control.question) ==
             kPeriodicActionMark;
}

// Whether the control was read.
bool ReadAgain(const Session& session, const EngineItem& item) {
  const ControlRecord& control = *item.control;
  engine::Engine& engine = session.engine();
  if (IsPeriodicAction(control)) {
    return !control.interactive() || Succeeded(engine::SendActionCallback(engine, control));
  }
  if (item.refresh_reload == 0) return Succeeded(engine::RefreshControlValue(engine, control));

  const bool pointer_has_priority = session.current_form_id == kMonitorFormId && IsPointerBusy();
  if (pointer_has_priority || !gui::IsTransitionIdle()) return false;
  if (!control.interactive() || control.type == ControlType::String) return true;
  engine::SavePreviousValue(engine, &control);
  return Succeeded(engine::RunControlCallback(engine, control, engine::CallbackKind::Retrieve));
}

// An own item on a form is a live value; reading one can be slow, so only those in sight are read.
bool MarkLiveValue(PageItemNode& node) {
  const gui::CView* view = node.GetView();
  if (!gui::IsTransitionIdle() || IsPointerBusy() || view == nullptr) return false;
  if (!view->IntersectsScreen()) return false;
  node.Mark(RefreshLevel::Value);
  return true;
}

bool Tick(const Session& session, PageItemNode& node) {
  ItemRecord& record = node.Record();
  if (record.refresh_countdown == 0 || --record.refresh_countdown != 0) return false;
  record.refresh_countdown = record.refresh_reload;
  const EngineItem* item = record.AsEngineItem();
  if (item == nullptr) return MarkLiveValue(node);

  if (record.refresh_reload == 0) record.refresh_countdown = GetRefreshTicks(*item->control);
  if (!ReadAgain(session, *item)) return false;
  if (node.parent != nullptr) UpdateControlRowValues(*node.parent, item->control->interactive());
  return true;
}

// Only a changed value is marked, so that an entry that is being typed stays.
void UpdateValue(PageItemNode& node, const EngineItem& item, bool reread_prompt) {
  if (item.kind != ItemKind::Value && !(item.kind == ItemKind::Prompt && reread_prompt)) return;
  if (node.widget_type == gui::WidgetType::ComboBox) {
    node.Mark(RefreshLevel::Fill);  // Its options can have conditions of their own.
  } else if (!SameValue(node.Record().GetItemValueText(), node.shown_value)) {
    node.Mark(RefreshLevel::Value);
  }
}

}  // namespace

void UpdateControlRowValues(PageItemNode& row, bool reread_prompt) {
  const EngineItem* row_item = row.Record().AsEngineItem();
  if (row_item == nullptr || row_item->kind != ItemKind::ControlRow) return;
  const gui::WidgetState state = GetControlState(row_item->engine, *row_item->control);
  if (state != row.shown_state) row.Mark(RefreshLevel::State);
  for (const NodeRef& child : row.children) {
    if (state != child->shown_state) child->Mark(RefreshLevel::State);
    const EngineItem* item = child->Record().AsEngineItem();
    if (item != nullptr && state != gui::WidgetState::Hidden) {
      UpdateValue(*child, *item, reread_prompt);
    }
  }
}

void UpdateFormRows(PageItemNode& form_page) {
  const PageItemNode* body = FindFormBody(form_page);
  if (body == nullptr) return;
  for (const NodeRef& row : body->children) UpdateControlRowValues(*row, true);
}

void RefreshCurrentPage(Session& session) {
  if (std::exchange(session.page_refresh_pending, false)) {
    RefreshBootScreens(session);
  } else if (session.current_form_page_node) {
    UpdateFormRows(*session.current_form_page_node);
  }
  if (session.current_screen_node) RefreshItemTree(session, *session.current_screen_node);
}

uint8_t GetRefreshTicks(const ControlRecord& control) {
  uint32_t ticks = control.refresh_interval();
  if (control.type == ControlType::Date || control.type == ControlType::Time) {
    ticks /= kClockIntervalsPerTick;
  } else if (control.type != ControlType::Action) {
    ticks /= kIntervalsPerTick;
  }
  return static_cast<uint8_t>(ticks);
}

bool TickRefreshingControls(const Session& session, PageItemNode& form_page) {
  bool changed = false;
  ForEachNode(form_page,
              [&session, &changed](PageItemNode& node) { changed |= Tick(session, node); });
  return changed;
}

void TickCurrentForm(Session& session) {
  const NodeRef form_page = session.current_form_page_node.Lock();
  if (!session.tick_refresh_enabled || !form_page) return;
  if (TickRefreshingControls(session, *form_page)) RefreshItemTree(session, *form_page);
}

}  // namespace vorq::screens
