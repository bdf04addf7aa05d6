// Starting boot images. Every boot ends in LaunchBootImage, which returns only when the image
// cannot be started or comes back.
#pragma once

#include <span>

#include "base/text.h"
#include "uefi/device_path.h"

namespace vorq::post {

class Post;
struct BootOptionEntry;

// Whether a failure is reported to the platform as an error code.
enum class OnFailure : uint8_t { Report, KeepQuiet };

EFI_STATUS LaunchBootImage(Post& post, const uefi::DevicePath& path, ByteView load_options,
                           OnFailure on_failure);

// Launches the option with BootCurrent set to its number.
EFI_STATUS LaunchBootOption(Post& post, const BootOptionEntry& option);
// `order` holds the options still to be tried, from this one on; it ranks the legacy devices.
EFI_STATUS BootOptionByNumber(Post& post, uint16_t number, std::span<const uint16_t> order = {});

// These try every firmware volume, or every file system, until an image returns with success.
EFI_STATUS BootFromProtocolHandles(Post& post, const EFI_GUID& file);
EFI_STATUS BootFromRemovableMedia(Post& post, StringView file);

}  // namespace vorq::post
