// Saving the settings: the one way by which the screens save them, the F10 dialog that lists the
// changes and saves them, and the ends of a session that reset the machine.
#pragma once

namespace vorq::screens {

class Session;

// Stores the cached values, and with them what the screens keep in variables of their own. False,
// after a message, when a form refused the save or a value could not be stored: setup then goes on.
[[nodiscard]] bool SaveSettings(Session& session);
void ReportSaveFailure(Session& session);

// Lists what has changed since setup was first entered. Ok saves it, writes the change log and
// resets the machine: the one save that logs.
void OpenSaveDialog(Session& session);
// Lists what the last such save changed.
void OpenLastModifiedDialog(Session& session);

// Ends the session, and has the engine reset the machine after it.
void EndSessionWithReset(Session& session);
void ResetSystemNow();

}  // namespace vorq::screens
