#pragma once

namespace vorq::screens {

class Session;

// Shows the clock in six fields, which follow it until one is edited. Only Save sets the clock.
void OpenDateTimeDialog(Session& session);

}  // namespace vorq::screens
