#include "screens/model/item.h"

#include "engine/hii_strings.h"

namespace vorq::screens {
namespace {

using gui::ItemAction;

// Takes a copy, because a handler may replace itself.
template <typename Handler, typename... Arguments>
bool Call(Handler handler, const Arguments&... arguments) {
  if (!handler) return false;
  handler(arguments...);
  return true;
}

}  // namespace

gui::Value OwnItem::GetItemValueText() {
  if (value) return value();
  return text == kNoString ? gui::Value() : engine::GetOwnString(text);
}

gui::Descriptor OwnItem::BuildControlDescriptor() {
  return descriptor ? descriptor() : gui::Descriptor();
}

gui::WidgetState OwnItem::GetItemCondition() { return state ? state() : gui::WidgetState::Normal; }

bool OwnItem::IsFocusable(gui::WidgetType widget) const {
  if (focusable) return *focusable;
  switch (widget) {
    using enum gui::WidgetType;
    case PushButton:
    case Switch:
    case ListBox:
    case EditBox:
    case ComboBox:
    case LinkLabel:
    case Clock:
    case ImageButton:
    case ItemButton:
    case TreeNodeContainer: return true;
    default: return false;
  }
}

bool OwnItem::WantsReports() const {
  return on_activate || on_cancel || on_refresh || on_edit_begin || on_focus || on_row_focus ||
         on_hover || on_key;
}

bool OwnItem::OnReport(Session& /*session*/, gui::ItemReport& report) {
  switch (report.action) {
    case ItemAction::Activate: return Call(on_activate, report.parameter);
    case ItemAction::Cancel: return Call(on_cancel);
    case ItemAction::Refresh: return Call(on_refresh);
    case ItemAction::EditBegin: return Call(on_edit_begin);
    case ItemAction::FocusIn: return Call(on_focus, true);
    case ItemAction::FocusOut: return Call(on_focus, false);
    case ItemAction::HoverIn: return Call(on_hover, true);
    case ItemAction::HoverOut: return Call(on_hover, false);
    case ItemAction::RowFocus:
      return Call(on_row_focus, NumberOf(report.parameter) != gui::kRowFocusLost);
    case ItemAction::Key: {
      if (report.key.action == KeyAction::Escape && on_cancel) return Call(on_cancel);
      const auto handler = on_key;
      return handler && handler(report);
    }
    case ItemAction::PageFocus:
    case ItemAction::LabelClick: return false;
  }
  return false;
}

uint64_t NumberOf(const gui::Value& parameter) {
  const auto* number = std::get_if<uint64_t>(&parameter);
  return number != nullptr ? *number : 0;
}

bool SameValue(const gui::Value& a, const gui::Value& b) {
  const auto same = [&b]<typename T>(const T& first) {
    const T* second = std::get_if<T>(&b);
    if constexpr (std::is_same_v<T, EFI_TIME>) {
      return second != nullptr && SameBytes(BytesOf(first), BytesOf(*second));
    } else {
      return second != nullptr && first == *second;
    }
  };
  return std::visit(same, a);
}

}  // namespace vorq::screens
