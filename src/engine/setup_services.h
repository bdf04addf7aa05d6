// The hook members through which the engine serves the rest of the platform.
#pragma once

namespace vorq::engine {

// Installs the SetupServicesProtocol unless it is there, and announces that setup was entered.
void InstallSetupServicesProtocol();

// Clears the platform's CMOS flag that must not survive the reset at the end of setup.
void ClearCmosFlagBeforeReset();

}  // namespace vorq::engine
