#pragma once

#include "screens/model/layout.h"

namespace vorq::screens {

inline constexpr gfx::Size kFormAreaSize{837, 466};

// For the AdvancedId nodes.
LayoutTable AdvancedFrameLayout();

}  // namespace vorq::screens
