#pragma once

#include "gui/widgets/widget.h"
#include "screens/model/node.h"

namespace vorq::screens {

// Requires that the node's widget type makes this class. Null while it has no widget.
template <typename Widget>
Widget* WidgetAs(const PageItemNode& node) {
  return static_cast<Widget*>(node.widget.Get());
}

}  // namespace vorq::screens
