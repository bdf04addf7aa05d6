// The temperatures, voltages and fan speeds that the emulated machine has no chip for.
#pragma once

#include <vector>

#include "base/instance.h"
#include "contracts/board_sensors.h"
#include "uefi/protocol.h"

namespace vorq::board {

// A reading drifts a little about its usual value each time it is taken, and the fans turn as the
// fan chip drives them. These settings hold one still: "cpu_temperature" and "board_temperature"
// in tenths of a degree, "cpu_fan" and "chassis_fan" in RPM, and "core_voltage", "soc_voltage",
// "memory_voltage", "rail_3v3", "rail_5v" and "rail_12v" in millivolts.
class Sensors : public Instance<Sensors> {
 public:
  EFI_STATUS Start();

 private:
  struct Source;

  int Read(SensorId sensor);
  int ReadFan(SensorId sensor);
  int Drift(const Source& source);

  int readings_taken_ = 0;
  HardwareSensorProtocol sensors_ = {};
  VoltageProtocol core_ = {};
  VoltageProtocol soc_ = {};
  VoltageProtocol memory_ = {};
  std::vector<uefi::InstalledProtocol> installed_;
};

}  // namespace vorq::board
