#include "screens/model/node.h"

#include <algorithm>

#include "gui/widgets/widget.h"
#include "screens/model/item_passes.h"

namespace vorq::screens {
namespace {

gui::ValueType UsualValueType(gui::WidgetType type) {
  switch (type) {
    using enum gui::WidgetType;
    case ListBox:
    case ComboBox:
    case DragWrapContainer:
    case DragListContainer: return gui::ValueType::OneOf;
    case Switch: return gui::ValueType::Boolean;
    case DatePicker: return gui::ValueType::Date;
    case TimePicker: return gui::ValueType::Time;
    case ProgressBar:
    case DialGauge: return gui::ValueType::I64;
    default: return gui::ValueType::String;
  }
}

}  // namespace

PageItemNode::PageItemNode(ElementId element, gui::WidgetType type, RefPtr<ItemRecord> item)
    : id(element),
      widget_type(type),
      value_type(UsualValueType(type)),
      record_(item ? std::move(item) : RefPtr<ItemRecord>(MakeRef<OwnItem>())) {
  record_->node = this;
}

PageItemNode::~PageItemNode() {
  RevokeWeakPtrs();
  if (widget) DetachItemWidgets(*this);
  for (const NodeRef& child : children) child->parent = nullptr;
}

OwnItem& PageItemNode::Own() const {
  OwnItem* item = record_->AsOwnItem();
  Require(item != nullptr, "the node shows no own item");
  return *item;
}

PageItemNode& PageItemNode::operator[](ElementId descendant) {
  PageItemNode* found = FindItemNode(*this, descendant);
  Require(found != nullptr, "the page has no such element");
  return *found;
}

gui::CView* PageItemNode::GetView() const { return widget ? &widget->GetView() : bare_view.Get(); }

PageItemNode& AppendChildItem(PageItemNode& parent, NodeRef node) {
  node->parent = &parent;
  return *parent.children.emplace_back(std::move(node));
}

PageItemNode& AppendChildItem(PageItemNode& parent, ElementId id, gui::WidgetType type,
                              StringId text) {
  PageItemNode& node = AppendChildItem(parent, MakeRef<PageItemNode>(id, type));
  node.Own().text = text;
  return node;
}

void RemoveChildItem(PageItemNode& parent, PageItemNode& node) {
  if (node.parent != &parent) return;
  const NodeRef removed(&node);
  DetachItemWidgets(node);
  node.parent = nullptr;
  std::erase(parent.children, removed);
}

void RemoveChildItems(PageItemNode& parent) {
  std::optional<gui::LayoutBatch> batch;
  if (gui::CView* content = GetContentView(parent)) batch.emplace(*content);
  while (!parent.children.empty()) RemoveChildItem(parent, *parent.children.back());
}

PageItemNode* FindItemNode(const PageItemNode& root, ElementId id) {
  for (const NodeRef& child : root.children) {
    if (child->id == id) return child.Get();
    if (PageItemNode* found = FindItemNode(*child, id)) return found;
  }
  return nullptr;
}

PageItemNode* FindItemNodeByRecord(const ItemRecord* record, const PageItemNode& root) {
  PageItemNode* node = record != nullptr ? record->node.Get() : nullptr;
  for (const PageItemNode* above = node; above != nullptr; above = above->parent) {
    if (above == &root) return node;
  }
  return nullptr;
}

void ForEachNode(PageItemNode& root, const std::function<void(PageItemNode&)>& visit) {
  const NodeRef keep(&root);
  visit(root);
  for (const NodeRef& child : std::vector(root.children)) ForEachNode(*child, visit);
}

void ApplyLayoutTable(PageItemNode& root, LayoutTable layout) {
  root.layout = layout;
  ApplyLayoutTable(root);
}

void ApplyLayoutTable(PageItemNode& root) {
  const PageItemNode* holder = &root;
  while (holder->layout.empty() && holder->parent != nullptr) holder = holder->parent;
  ForEachNode(root, [layout = holder->layout](PageItemNode& node) {
    node.Mark(RefreshLevel::Fill);
    const auto row = std::ranges::find(layout, node.id, &LayoutRow::id);
    if (row != layout.end()) node.attributes = BuildAttrList(row->styles);
  });
}

}  // namespace vorq::screens
