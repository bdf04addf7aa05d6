// The rows of the driver-health form, what activating them does, and the repair before a boot.
#pragma once

#include <optional>

#include "base/result.h"
#include "base/text.h"
#include "engine/forms/records.h"
#include "uefi/device_path.h"

namespace vorq::engine {

class Engine;
struct DriverHealthList;

// Name and status of the n-th driver that reports health.
std::optional<String> GetDriverHealthLine(size_t driver);

// Selects that driver, lists its controllers and publishes their number as DrvHealthCtrlCnt.
EFI_STATUS UpdateDriverHealthCount(Engine& engine, size_t driver);

// Name and status of the n-th listed controller. Activating the row acts on the status read here.
std::optional<String> GetControllerHealthLine(DriverHealthList& list, size_t controller);

// Acts on the n-th listed controller. When its driver asks for configuration, `row` is pointed at
// that driver's form.
void ProcessDriverHealthAction(Engine& engine, ControlRecord& row, size_t controller);

// EFI_SUCCESS when the device is healthy now, after a repair if it needed one.
EFI_STATUS RepairDeviceBeforeBoot(const uefi::DevicePath& path);

}  // namespace vorq::engine
