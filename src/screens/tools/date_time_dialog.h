#pragma once

namespace vorq::screens {

// Shows the clock in six fields, which follow it until one is edited. Only Save sets the clock.
void OpenDateTimeDialog();

}  // namespace vorq::screens
