// What the HII database tells about other drivers' package lists.
#pragma once

#include <optional>
#include <vector>

#include "base/result.h"
#include "base/text.h"
#include "engine/forms/records.h"
#include "uefi/device_path.h"

namespace vorq::engine {

std::vector<EFI_HII_HANDLE> ListHiiHandles();

// A copy of the list's first forms package; null when it has none that starts with a FORM_SET.
IfrCode GetFormsPackage(EFI_HII_HANDLE handle);

// The driver handle that published the list.
Result<EFI_HANDLE> GetPackageDriver(EFI_HII_HANDLE handle);
// That driver's configuration-access interface.
Result<EFI_HII_CONFIG_ACCESS_PROTOCOL*> GetFormOwner(EFI_HII_HANDLE handle);
// That driver's device path, and the same in the standard text form.
Result<uefi::DevicePath> GetHandleDevicePath(EFI_HII_HANDLE handle);
std::optional<String> GetDevicePathText(EFI_HII_HANDLE handle);

}  // namespace vorq::engine
