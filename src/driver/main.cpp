#include "driver/driver.h"
#include "uefi/image_main.h"

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  auto driver = std::make_unique<vorq::Driver>();
  const EFI_STATUS status = driver->SetupEngineEntry();
  // After a successful entry the driver stays for the rest of the boot.
  if (vorq::Succeeded(status)) static_cast<void>(driver.release());
  return status;
}
