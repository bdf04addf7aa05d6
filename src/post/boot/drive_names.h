// What the names of boot options say about their drives: size, model and connector.
#pragma once

#include <optional>

#include "uefi/device_path.h"

namespace vorq::post {

class Post;

// " (476940MB) " for the whole disk behind the path.
std::optional<String> FormatDiskSizeSuffix(const uefi::DevicePath& path);
// The same, but only for a path that leads through a disk's bus.
std::optional<String> GetDeviceNameSuffix(const uefi::DevicePath& path);

// The whole disk that a partition lies on; any other handle is its own parent.
EFI_HANDLE GetParentDevicePath(EFI_HANDLE block_device);
// Empty when no driver names the disk.
String GetDriveModelString(EFI_HANDLE disk);

// Adds connector and model to the name of an option with a short-form hard-drive path.
std::optional<String> FormatDriveBootOptionName(const uefi::DevicePath& path, StringView name);
void RenameDriveBootOptions(Post& post);

}  // namespace vorq::post
