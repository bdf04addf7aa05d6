// A static screen as data:
//
//   enum class Id { Root, Title, Ok };
//   constexpr PageTableRow kPage[] = {
//       {Id::Root, kNoParent, SlidePageContainer},
//       {Id::Title, Id::Root, Label, strings::kTitle},
//       {Id::Ok, Id::Root, PushButton, strings::kBoxOk, OnOk},
//   };
//
//   NodeRef page = BuildItemTree(kPage, kLayout);
//   page->Own().on_cancel = DismissDialog;
//   (*page)[Id::Title].Own().value = [] { return Format(...); };
//   ShowPage(*page);
#pragma once

#include <initializer_list>
#include <span>

#include "screens/model/node.h"

namespace vorq::screens {

inline constexpr ElementId kNoParent;

// The first row is the root, and a parent comes before its children. Rows may share an id, and so a
// layout; as a parent, the id then means the latest of them.
struct PageTableRow {
  ElementId id;
  ElementId parent;
  gui::WidgetType widget_type;
  StringId text = kNoString;
  void (*activate)() = nullptr;
};

using PageTable = std::span<const PageTableRow>;

// One node with an own item for each row, except those `omitted` and all below them. The root is
// bound, so that keys reach the hot keys. Widgets are made when the tree is first shown.
NodeRef BuildItemTree(PageTable table, LayoutTable layout, std::span<const ElementId> omitted = {});

}  // namespace vorq::screens
