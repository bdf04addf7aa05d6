// Makes the widgets of a tree, keeps them in step with its items, and gives the items what their
// widgets report. The session is the one whose pages the tree is on.
#pragma once

#include "screens/model/node.h"

namespace vorq::screens {

class Session;

// Null for a type that has no widget.
gui::CWidget* CreateWidgetForItem(gui::WidgetType type, gui::CView& parent);

// Where the widgets of the node's children go; null while it has no widget that takes any.
gui::CView* GetContentView(const PageItemNode& node);

// Makes and binds the widgets that the subtree lacks, and marks them for filling. A root's go on
// the page layer.
void CreateItemWidgets(Session& session, PageItemNode& node);
// Removes the subtree's widgets from the screen.
void DetachItemWidgets(PageItemNode& node);
// Lets go of them, and leaves them where they are.
void ForgetItemWidgets(PageItemNode& node);

// Gives the widget its item, its attributes and its callback.
void BindItemWidget(Session& session, PageItemNode& node);
// Gives it descriptor, value, focusability and state.
void FillItemWidget(Session& session, PageItemNode& node);
void UpdateItemValueText(PageItemNode& node);
void UpdateItemFocusable(PageItemNode& node);
// The state, and a place in the focus list while the node's page is the one shown.
void UpdateItemState(const Session& session, PageItemNode& node);

// Marks everything in the subtree whose value, descriptor or state may have changed.
void MarkItemTreeForRefresh(PageItemNode& node);
// Performs the levels that the subtree's nodes are marked with.
void RefreshItemTree(Session& session, PageItemNode& node);
// Both in one.
void UpdateItemTree(Session& session, PageItemNode& node);

// The callback of every bound widget: the report goes to the widget's item, and a key that the item
// leaves goes to the setup hot keys while no modal dialog is open. F12 goes there always.
void OnItemAction(Session& session, gui::ItemReport& report);

}  // namespace vorq::screens
