// The driver as a whole: it owns every layer's state and wires the layers together.
#pragma once

#include <memory>

#include "base/build_settings.h"
#include "base/instance.h"
#include "base/status.h"

namespace vorq {

// Destroying it undoes every registration, which is what a failed entry needs: the firmware
// unloads the image straight afterwards.
class Driver : public Instance<Driver> {
 public:
  // `servers` are where the updater looks for new firmware.
  explicit Driver(const settings::UpdateServers& servers = settings::kUpdateServers);
  ~Driver();

  // Loads the setup database and the variables, installs the driver's interfaces and starts to
  // watch for the consoles. If they are all there, the POST screen starts before this returns.
  EFI_STATUS SetupEngineEntry();

 private:
  struct Parts;

  std::unique_ptr<Parts> parts_;
};

}  // namespace vorq
