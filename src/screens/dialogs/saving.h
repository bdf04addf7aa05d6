// The one way by which the screens save the settings.
#pragma once

namespace vorq::screens {

class Session;

// Stores the cached values, and with them what the screens keep in variables of their own. False,
// after a message, when a form refused the save or a value could not be stored: setup then goes on.
[[nodiscard]] bool SaveSettings(Session& session);
void ReportSaveFailure(Session& session);

// Ends the session, and resets the machine after it.
void EndSessionWithReset();
void ResetSystemNow();

}  // namespace vorq::screens
