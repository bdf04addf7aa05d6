#include "screens/model/item_passes.h"

#include "gui/core/application.h"
#include "gui/core/screen_root.h"
#include "gui/widgets/widget.h"
#include "screens/session/session.h"

namespace vorq::screens {
namespace {

using gui::DisplayFormat;
using gui::ValueType;

// Lays the node's content out once, after all its children, and survives changes to the list.
void ForEachChild(PageItemNode& node, void (*pass)(PageItemNode&)) {
  if (node.children.empty()) return;
  std::optional<gui::LayoutBatch> batch;
  if (gui::CView* content = GetContentView(node)) batch.emplace(*content);
  for (size_t i = 0; i < node.children.size(); ++i) pass(*NodeRef(node.children[i]));
}

void CreateWidget(PageItemNode& node) {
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
  BindItemWidget(node);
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
void RegisterFocus(const PageItemNode& node) {
  const PageItemNode* root = &node;
  while (root->parent != nullptr) root = root->parent;
  if (node.widget && Session::Get().current_page_node == root) node.widget->RegisterFocus();
}

}  // namespace

gui::CView* GetContentView(const PageItemNode& node) {
  return node.widget ? node.widget->GetContent() : node.bare_view.Get();
}

void CreateItemWidgets(PageItemNode& node) {
  if (node.GetView() == nullptr) CreateWidget(node);
  ForEachChild(node, CreateItemWidgets);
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

void BindItemWidget(PageItemNode& node) {
  if (!node.widget) return;
  node.widget->SetItem(&node.Record());
  if (!node.attributes.empty()) node.widget->ApplyAttributes(node.attributes);
  if (node.bind_callback || node.Record().WantsReports()) {
    node.widget->SetEngineCallback(OnItemAction);
  }
}

void FillItemWidget(PageItemNode& node) {
  if (!node.widget) return;
  UpdateItemDescriptor(node);
  UpdateItemValueText(node);
  UpdateItemFocusable(node);
  UpdateItemState(node);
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

void UpdateItemState(PageItemNode& node) {
  node.shown_state = node.Record().GetItemCondition();
  if (node.widget) node.widget->SetState(node.shown_state);
  RegisterFocus(node);
}

void MarkItemTreeForRefresh(PageItemNode& node) {
  if (node.Record().HasValue()) {
    node.Mark(RefreshLevel::Fill);
  } else if (node.Record().GetItemCondition() != node.shown_state) {
    node.Mark(RefreshLevel::State);
  }
  for (const NodeRef& child : node.children) MarkItemTreeForRefresh(*child);
}

void RefreshItemTree(PageItemNode& node) {
  const NodeRef keep(&node);
  if (node.refresh == RefreshLevel::Rebuild) {
    gui::GetApplication().CancelHover();
    DetachItemWidgets(node);
    CreateItemWidgets(node);
  }
  // Without a widget the levels stay owed.
  if (node.GetView() == nullptr) return;
  switch (std::exchange(node.refresh, RefreshLevel::None)) {
    case RefreshLevel::None:
      if (Session::Get().page_switch_pending) RegisterFocus(node);
      break;
    case RefreshLevel::Value: UpdateItemValueText(node); [[fallthrough]];
    case RefreshLevel::State: UpdateItemState(node); break;
    case RefreshLevel::Fill:
    case RefreshLevel::Rebuild: FillItemWidget(node); break;
  }
  ForEachChild(node, RefreshItemTree);
}

void UpdateItemTree(PageItemNode& node) {
  MarkItemTreeForRefresh(node);
  RefreshItemTree(node);
}

}  // namespace vorq::screens
