// The hardware monitor in the right column of Advanced Mode.
#pragma once

#include <functional>
#include <optional>

#include "screens/model/node.h"

namespace vorq::screens {

// The text of the board's value with that number, if it has one.
using BoardValueReader = std::function<std::optional<String>(uint32_t value_id)>;

// One value is read each second, and the panel takes them all up once a round is complete. Until
// then, and without a reader, they show as "N/A".
void BuildAdvancedMonitorPanel(PageItemNode& column, BoardValueReader read = nullptr);

}  // namespace vorq::screens
