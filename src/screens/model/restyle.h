// Styles that only show at run time, or that refine a shared layout. Both take effect in widgets
// that are made afterwards.
#pragma once

#include "screens/model/node.h"

namespace vorq::screens {

// The styles win over those that the node has.
void AddStyles(PageItemNode& node, std::initializer_list<Style> styles);
// The same for every node of the subtree that has a row.
void AddLayoutTable(PageItemNode& root, LayoutTable layout);

}  // namespace vorq::screens
