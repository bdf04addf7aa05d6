// From a boot option's device path to a loaded image.
#pragma once

#include "uefi/device_path.h"

namespace vorq::post {

class Post;

// Leaves nothing behind when it fails, not even an image that Secure Boot refused.
Result<EFI_HANDLE> LoadImageOnce(const uefi::DevicePath& path);

// Expands a short-form path. When that does not load, it tries again after a repair of the device,
// and then the medium's fallback file. The user is told of each refusal by Secure Boot.
Result<EFI_HANDLE> LoadBootImage(Post& post, const uefi::DevicePath& path);

}  // namespace vorq::post
