#include "driver/driver.h"

EFI_STATUS ImageMain(void* /*image*/) {
  auto driver = std::make_unique<vorq::Driver>();
  const EFI_STATUS status = driver->SetupEngineEntry();
  // After a successful entry the driver stays for the rest of the boot.
  if (vorq::Succeeded(status)) static_cast<void>(driver.release());
  return status;
}
