// The register sequences that give the hardware-monitor chip a curve.
#pragma once

#include "contracts/fan_control.h"
#include "uefi/hardware.h"

namespace vorq::screens {

// Programs the table's fan with the profile's curve. Does nothing on a board without the chip.
// `fan_off` lets a fan on the manual curve stand still below its lower point.
void ProgramFanCurve(const FanTable& table, FanProfile profile, bool fan_off);

// Drives the chassis fan by PWM, or by DC.
void SwitchChassisDriveLines(uefi::Hardware& hardware, bool pwm);

}  // namespace vorq::screens
