#include "screens/model/restyle.h"

namespace vorq::screens {

void AddStyles(PageItemNode& node, std::initializer_list<Style> styles) {
  for (const Style& style : styles) style.AppendTo(node.attributes);
}

void AddLayoutTable(PageItemNode& root, LayoutTable layout) {
  ForEachNode(root, [layout](PageItemNode& node) {
    for (const LayoutRow& row : layout) {
      if (row.id == node.id) AddStyles(node, row.styles);
    }
  });
}

}  // namespace vorq::screens
