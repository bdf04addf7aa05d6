// Builds the rows. row_refresh.cpp keeps them current.
#include "screens/rows/control_rows.h"

#include "engine/engine.h"
#include "engine/forms/page_set.h"
#include "gui/core/view.h"
#include "post/post.h"
#include "screens/rows/form_path.h"
#include "screens/rows/live_columns.h"
#include "screens/rows/special_rows.h"
#include "screens/session/session.h"

namespace vorq::screens {
namespace {

using engine::ControlRecord;
using engine::ControlRef;
using gui::WidgetType;

constexpr StringView kSeparatorPrompt = u":--:";

// The monitor form's live one-ofs are read at every third page tick.
constexpr uint8_t kMonitorRefreshTicks = 3;

bool HasNothingToShow(const ControlRecord& control) {
  return control.type == ControlType::None || control.type == ControlType::Rule ||
         control.is_check();
}

bool IsSubtitle(const ControlRecord& control) {
  return control.type == ControlType::Subtitle || control.question.op() == EFI_IFR_SUBTITLE_OP;
}

RowRole RoleOfRow(const ControlRecord& control) {
  switch (control.type) {
    case ControlType::Ref: return RowRole::LinkRow;
    case ControlType::Text: return RowRole::TextRow;
    case ControlType::Date:
    case ControlType::Time: return RowRole::DateTimeRow;
    default: return IsSubtitle(control) ? RowRole::TextRow : RowRole::Row;
  }
}

RowRole RoleOfPrompt(const ControlRecord& control) {
  if (HasButtonPrompt(control)) return RowRole::ButtonPrompt;
  if (IsSubtitle(control)) return RowRole::SubtitlePrompt;
  if (IsCheckbox(control)) return RowRole::CheckboxPrompt;
  if (control.type == ControlType::Text) return RowRole::TextPrompt;
  return control.type == ControlType::OneOf ? RowRole::OneOfPrompt : RowRole::Prompt;
}

NodeRef MakeNode(engine::Engine& engine, RowRole role, WidgetType type, ItemKind kind,
                 const ControlRef& control, const RowTexts& texts = {}) {
  const RefPtr<EngineItem> item = MakeRef<EngineItem>(engine, kind, control);
  item->texts = texts;
  return MakeRef<PageItemNode>(role, type, item);
}

bool IsOnMonitorForm(engine::Engine& engine, const ControlRecord& control) {
  const engine::PageRef page = engine::GetPageRecord(engine.page_set(), control.page_number);
  return page && page->form_id == kMonitorFormId;
}

void StartCountdown(engine::Engine& engine, ItemRecord& item, const ControlRecord& control) {
  item.refresh_countdown = GetRefreshTicks(control);
  if (control.refresh_interval() == 0 && control.type == ControlType::OneOf &&
      control.interactive() && IsOnMonitorForm(engine, control)) {
    item.refresh_countdown = item.refresh_reload = kMonitorRefreshTicks;
  }
}

}  // namespace

PageItemNode* BuildControlRow(engine::Engine& engine, PageItemNode& body, const ControlRef& control,
                              const RowTexts& texts) {
  if (HasNothingToShow(*control)) return nullptr;
  PageItemNode& row =
      AppendChildItem(body, MakeNode(engine, RoleOfRow(*control), WidgetType::FlowContainer,
                                     ItemKind::ControlRow, control, texts));
  const auto append_ornament = [&](RowRole role, WidgetType type) {
    AppendChildItem(row, MakeNode(engine, role, type, ItemKind::Ornament, control));
  };
  if (control->type == ControlType::Text &&
      row.Record().AsEngineItem()->GetPrompt() == kSeparatorPrompt) {
    append_ornament(RowRole::Separator, WidgetType::Separator);
    return &row;
  }
  if (control->type == ControlType::Ref)
    append_ornament(RowRole::LinkArrow, WidgetType::StateImage);

  const WidgetType prompt = HasButtonPrompt(*control) ? WidgetType::PushButton : WidgetType::Label;
  AppendChildItem(
      row, MakeNode(engine, RoleOfPrompt(*control), prompt, ItemKind::Prompt, control, texts));
  if (NodeRef value = MakeValueNode(engine, control)) AppendChildItem(row, std::move(value));
  StartCountdown(engine, row.children.back()->Record(), *control);
  return &row;
}

void BuildFormRows(Session& session, PageItemNode& body, const engine::PageRecord& page) {
  // A copy, because expanding a list calls the form's owner.
  for (const ControlRef& control : std::vector(page.controls)) {
    if (IsSpecialControl(session.engine(), *control)) {
      ExpandSpecialControlRows(session, body, control);
    } else if (PageItemNode* row = BuildControlRow(session.engine(), body, control)) {
      InsertLiveColumns(session, *row, control, page.form_id);
    }
  }
}

NodeRef MakeValueNode(engine::Engine& engine, const ControlRef& control) {
  const auto make = [&engine, &control](RowRole role, WidgetType type) {
    return MakeNode(engine, role, type, ItemKind::Value, control);
  };
  if (IsSubtitle(*control)) return nullptr;
  switch (control->type) {
    case ControlType::Text: return make(RowRole::TextValue, WidgetType::Label);
    case ControlType::Date: return make(RowRole::DateValue, WidgetType::DatePicker);
    case ControlType::Time: return make(RowRole::TimeValue, WidgetType::TimePicker);
    case ControlType::OneOf: return make(RowRole::OneOfValue, WidgetType::ComboBox);
    case ControlType::Checkbox:
    case ControlType::Switch: return make(RowRole::CheckboxValue, WidgetType::Switch);
    case ControlType::String: return make(RowRole::EditValue, WidgetType::EditBox);
    case ControlType::Numeric: {
      NodeRef node = make(RowRole::EditValue, WidgetType::EditBox);
      node->value_type = GetNumberType(*control);
      return node;
    }
    default: return nullptr;
  }
}

PageItemNode* FindFormBody(PageItemNode& node) {
  const gui::CView* view = node.GetView();
  if (node.id == RowRole::FormBody && (view == nullptr || view->IsVisible())) return &node;
  for (const NodeRef& child : node.children) {
    if (PageItemNode* body = FindFormBody(*child)) return body;
  }
  return nullptr;
}

}  // namespace vorq::screens
