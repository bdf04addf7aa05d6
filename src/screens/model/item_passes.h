// Makes the widgets of a tree and keeps them in step with its items.
#pragma once

#include "screens/model/node.h"

namespace vorq::screens {

// Null for a type that has no widget.
gui::CWidget* CreateWidgetForItem(gui::WidgetType type, gui::CView& parent);

// Where the widgets of the node's children go; null while it has no widget that takes any.
gui::CView* GetContentView(const PageItemNode& node);

// Makes and binds the widgets that the subtree lacks, and marks them for filling. A root's go on
// the page layer.
void CreateItemWidgets(PageItemNode& node);
// Removes the subtree's widgets from the screen.
void DetachItemWidgets(PageItemNode& node);
// Lets go of them, and leaves them where they are.
void ForgetItemWidgets(PageItemNode& node);

// Gives the widget its item, its attributes and its callback.
void BindItemWidget(PageItemNode& node);
// Gives it descriptor, value, focusability and state.
void FillItemWidget(PageItemNode& node);
void UpdateItemValueText(PageItemNode& node);
void UpdateItemFocusable(PageItemNode& node);
void UpdateItemState(PageItemNode& node);

// Marks everything in the subtree whose value, descriptor or state may have changed.
void MarkItemTreeForRefresh(PageItemNode& node);
// Performs the levels that the subtree's nodes are marked with.
void RefreshItemTree(PageItemNode& node);
// Both in one.
void UpdateItemTree(PageItemNode& node);

}  // namespace vorq::screens
