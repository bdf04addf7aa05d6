#include "screens/model/page_table.h"

#include <algorithm>

namespace vorq::screens {
namespace {

NodeRef MakeNode(const PageTableRow& row) {
  NodeRef node = MakeRef<PageItemNode>(row.id, row.widget_type);
  node->Own().text = row.text;
  if (row.activate != nullptr) {
    node->Own().on_activate = [activate = row.activate](const gui::Value&) { activate(); };
  }
  // The setup page container tells where the focus is.
  node->bind_callback =
      row.parent == kNoParent || row.widget_type == gui::WidgetType::SetupPageContainer;
  return node;
}

}  // namespace

NodeRef BuildItemTree(PageTable table, LayoutTable layout, std::span<const ElementId> omitted) {
  NodeRef root = MakeNode(table.front());
  std::vector<PageItemNode*> built = {root.Get()};
  for (const PageTableRow& row : table.subspan(1)) {
    const auto parent =
        std::ranges::find(built.rbegin(), built.rend(), row.parent, &PageItemNode::id);
    if (parent == built.rend() || std::ranges::count(omitted, row.id) != 0) continue;
    built.push_back(&AppendChildItem(**parent, MakeNode(row)));
  }
  ApplyLayoutTable(*root, layout);
  return root;
}

}  // namespace vorq::screens
