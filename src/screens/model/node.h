// Every screen is first a tree of nodes, from which its widgets are then made and kept current.
#pragma once

#include <vector>

#include "screens/model/item.h"
#include "screens/model/layout.h"

namespace vorq::gui {
class CView;
class CWidget;
}  // namespace vorq::gui

namespace vorq::screens {

// What a node still owes its widget. Each level includes those before it.
enum class RefreshLevel : uint8_t {
  None,
  State,
  Value,
  Fill,     // Also the descriptor and focusability.
  Rebuild,  // New widgets for the whole subtree, which is how new attributes take effect.
};

struct PageItemNode;
using NodeRef = RefPtr<PageItemNode>;

// A parent owns its children and a screen its root; hold any other node through a WeakPtr. A node
// takes its widgets off the screen when it goes, so assigning a new tree is all a rebuild takes.
struct PageItemNode final : RefCounted, WeakTarget {
  // Without a record the node gets an empty OwnItem. The value type starts as the usual one of the
  // widget type.
  PageItemNode(ElementId element, gui::WidgetType type, RefPtr<ItemRecord> item = nullptr);
  ~PageItemNode() override;

  ItemRecord& Record() const { return *record_; }
  // These two require that the item is an OwnItem, and that there is such a descendant.
  OwnItem& Own() const;
  PageItemNode& operator[](ElementId descendant);

  // Null while there is no widget.
  gui::CView* GetView() const;
  // Raises the level that is owed; RefreshItemTree pays it.
  void Mark(RefreshLevel level) { refresh = refresh < level ? level : refresh; }

  ElementId id;
  gui::WidgetType widget_type;
  gui::ValueType value_type;
  bool bind_callback = false;  // Binds the widget even if the item has no handler.
  std::vector<gui::AttrRecord> attributes;
  RefreshLevel refresh = RefreshLevel::Fill;
  // The table that was applied from this node down.
  LayoutTable layout;

  PageItemNode* parent = nullptr;
  std::vector<NodeRef> children;

  // The item passes keep these: the widget, and what it was last given.
  WeakPtr<gui::CWidget> widget;
  RefPtr<gui::CView> bare_view;  // In place of a widget, for WidgetType::Spacer.
  gui::Value shown_value;
  gui::Descriptor shown_descriptor;
  gui::WidgetState shown_state = gui::WidgetState::Normal;

 private:
  RefPtr<ItemRecord> record_;
};

PageItemNode& AppendChildItem(PageItemNode& parent, NodeRef node);
// The same for a new node with an own item that shows `text`.
PageItemNode& AppendChildItem(PageItemNode& parent, ElementId id, gui::WidgetType type,
                              StringId text = kNoString);
// These also take the widgets off the screen.
void RemoveChildItem(PageItemNode& parent, PageItemNode& node);
void RemoveChildItems(PageItemNode& parent);

// Depth first. The first leaves out the root itself; the second does not.
PageItemNode* FindItemNode(const PageItemNode& root, ElementId id);
PageItemNode* FindItemNodeByRecord(const ItemRecord* record, const PageItemNode& root);

// Parents before children. `visit` may change the tree.
void ForEachNode(PageItemNode& root, const std::function<void(PageItemNode&)>& visit);

// Gives every node of the subtree that has a row its attributes, and marks all for filling.
void ApplyLayoutTable(PageItemNode& root, LayoutTable layout);
// The same for nodes that were added later, with the table of the nearest ancestor that has one.
void ApplyLayoutTable(PageItemNode& root);

}  // namespace vorq::screens
