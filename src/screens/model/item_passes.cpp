#include "screens/model/item_passes.h"

#include "gui/core/application.h"
#include "gui/core/screen_root.h"
#include "gui/widgets/widget.h"
#include "screens/session/hot_keys.h"
#include "screens/session/session.h"

namespace vorq::screens {
namespace {

using gui::DisplayFormat;
using gui::ItemAction;
using gui::ValueType;

// Lays the node's content out once, after all its children, and survives changes to the list.
void ForEachChild(Session& session, PageItemNode& node, void (*pass)(Session&, PageItemNode&)) {
  if (node.children.empty()) return;
  std::optional<gui::LayoutBatch> batch;
  if (gui::CView* content = GetContentView(node)) batch.emplace(*content);
  for (size_t i = 0; i < node.children.size(); ++i) pass(session, *NodeRef(node.children[i]));
}

void FollowFocusAndPickers(Session& session, const gui::ItemReport& report) {
  if (report.action == ItemAction::PageFocus) {
    session.current_record = static_cast<ItemRecord*>(report.focused_item);
  } else if (report.action == ItemAction::Refresh) {
    const uint64_t parameter = NumberOf(report.parameter);
    if (parameter == gui::kPickerPanelOpened) session.tick_refresh_enabled = false;
    if (parameter == gui::kPickerPanelClosed) session.tick_refresh_enabled = true;
  }
}

void CreateWidget(Session& session, PageItemNode& node) {
  gui::CView* parent =
      node.parent != nullptr ? GetContentView(*node.parent) : &gui::GetScreenRoot().GetView();
  if (parent == nullptr) return;
  if (node.widget_type == gui::WidgetType::Spacer) {
    node.bare_view = MakeRef<gui::CView>();
    node.bare_view->SetSize(gui::ScreenWidth(), gui::ScreenHeight());
    return;
  }
  node.widget = CreateWidgetForItem(node.widget_type, *parent);
  node.shown_value = {};
  node.shown_descriptor = {};
  node.refresh = RefreshLevel::Fill;
  BindItemWidget(session, node);
}

DisplayFormat FormatOf(const gui::Descriptor& descriptor, ValueType type) {
  if (std::holds_alternative<gui::OptionListDescriptor>(descriptor)) {
    return DisplayFormat::OptionList;
  }
  switch (type) {
    case ValueType::I8: return DisplayFormat::Signed8;
    case ValueType::I16: return DisplayFormat::Signed16;
    case ValueType::I32: return DisplayFormat::Signed32;
    case ValueType::I64: return DisplayFormat::Signed64;
    case ValueType::U8: return DisplayFormat::Unsigned8;
    case ValueType::U16: return DisplayFormat::Unsigned16;
    case ValueType::U32: return DisplayFormat::Unsigned32;
    case ValueType::U64: return DisplayFormat::Unsigned64;
    default: return DisplayFormat::Text;
  }
}

// A list builds its rows from a descriptor, so the same one is not given twice.
void UpdateItemDescriptor(PageItemNode& node) {
  gui::Descriptor descriptor = node.Record().BuildControlDescriptor();
  if (std::holds_alternative<std::monostate>(descriptor) || !node.widget) return;
  if (descriptor == node.shown_descriptor) return;
  node.shown_descriptor = descriptor;
  node.widget->SetDisplayFormat(FormatOf(descriptor, node.value_type));
  node.widget->SetDescriptor(std::move(descriptor));
}

// A page that is refreshed under a dialog must not offer its widgets to the dialog's keys. They
// join the focus list when the page is shown again.
void RegisterFocus(const Session& session, const PageItemNode& node) {
  const PageItemNode* root = &node;
  while (root->parent != nullptr) root = root->parent;
  if (node.widget && session.current_page_node == root) node.widget->RegisterFocus();
}

}  // namespace

gui::CView* GetContentView(const PageItemNode& node) {
  return node.widget ? node.widget->GetContent() : node.bare_view.Get();
}

void OnItemAction(Session& session, gui::ItemReport& report) {
  const RefPtr<ItemRecord> record = static_cast<ItemRecord*>(report.item);
  if (!record) return;
  FollowFocusAndPickers(session, report);
  report.handled = record->OnReport(session, report);
  if (report.action != ItemAction::Key) return;

  // The screen can be captured whatever is on it.
  const KeyCodeRecord& key = report.key.record;
  if (key.scan_code == SCAN_F12 || (!report.handled && !session.modal_dialog_active)) {
    report.handled |= DispatchSetupHotKey(session, key);
  }
}

void CreateItemWidgets(Session& session, PageItemNode& node) {
  if (node.GetView() == nullptr) CreateWidget(session, node);
  ForEachChild(session, node, CreateItemWidgets);
}

void DetachItemWidgets(PageItemNode& node) {
  const RefPtr<gui::CView> view = node.GetView();
  ForgetItemWidgets(node);
  if (view && view->GetParent() != nullptr) view->GetParent()->RemoveChild(*view);
}

void ForgetItemWidgets(PageItemNode& node) {
  node.widget = nullptr;
  node.bare_view = nullptr;
  for (const NodeRef& child : node.children) ForgetItemWidgets(*child);
}

void BindItemWidget(Session& session, PageItemNode& node) {
  if (!node.widget) return;
  node.widget->SetItem(&node.Record());
  if (!node.attributes.empty()) node.widget->ApplyAttributes(node.attributes);
  if (node.bind_callback || node.Record().WantsReports()) {
    node.widget->SetEngineCallback(
        [&session](gui::ItemReport& report) { OnItemAction(session, report); });
  }
}

void FillItemWidget(Session& session, PageItemNode& node) {
  if (!node.widget) return;
  UpdateItemDescriptor(node);
  UpdateItemValueText(node);
  UpdateItemFocusable(node);
  UpdateItemState(session, node);
}

void UpdateItemValueText(PageItemNode& node) {
  if (!node.widget || !node.Record().HasValue()) return;
  gui::Value value = node.Record().GetItemValueText();
  if (std::holds_alternative<std::monostate>(value) || !node.widget) return;
  node.shown_value = value;
  node.widget->SetValueType(node.value_type);
  node.widget->SetValue(std::move(value));
}

void UpdateItemFocusable(PageItemNode& node) {
  if (node.widget) node.widget->SetFocusable(node.Record().IsFocusable(node.widget_type));
}

void UpdateItemState(const Session& session, PageItemNode& node) {
  node.shown_state = node.Record().GetItemCondition();
  if (node.widget) node.widget->SetState(node.shown_state);
  RegisterFocus(session, node);
}

void MarkItemTreeForRefresh(PageItemNode& node) {
  if (node.Record().HasValue()) {
    node.Mark(RefreshLevel::Fill);
  } else if (node.Record().GetItemCondition() != node.shown_state) {
    node.Mark(RefreshLevel::State);
  }
  for (const NodeRef& child : node.children) MarkItemTreeForRefresh(*child);
}

void RefreshItemTree(Session& session, PageItemNode& node) {
  const NodeRef keep(&node);
  if (node.refresh == RefreshLevel::Rebuild) {
    gui::GetApplication().CancelHover();
    DetachItemWidgets(node);
    CreateItemWidgets(session, node);
  }
  // Without a widget the levels stay owed.
  if (node.GetView() == nullptr) return;
  switch (std::exchange(node.refresh, RefreshLevel::None)) {
    case RefreshLevel::None:
      if (session.page_switch_pending) RegisterFocus(session, node);
      break;
    case RefreshLevel::Value: UpdateItemValueText(node); [[fallthrough]];
    case RefreshLevel::State: UpdateItemState(session, node); break;
    case RefreshLevel::Fill:
    case RefreshLevel::Rebuild: FillItemWidget(session, node); break;
  }
  ForEachChild(session, node, RefreshItemTree);
}

void UpdateItemTree(Session& session, PageItemNode& node) {
  MarkItemTreeForRefresh(node);
  RefreshItemTree(session, node);
}

}  // namespace vorq::screens
