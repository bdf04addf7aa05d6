// The Boot####, Driver#### and Key#### variables. An operating system can write them, so nothing
// in them is trusted.
#pragma once

#include "base/text.h"
#include "contracts/post_manager.h"
#include "uefi/device_path.h"

namespace vorq {

inline constexpr uint32_t kLoadOptionActive = 0x1;
inline constexpr uint32_t kLoadOptionHidden = 0x8;

// What a medium starts when an option names no file, or its file is gone.
inline constexpr StringView kFallbackBootFile = u"\\EFI\\BOOT\\BOOTX64.EFI";

struct LoadOption {
  bool active() const { return (attributes & kLoadOptionActive) != 0; }
  bool hidden() const { return (attributes & kLoadOptionHidden) != 0; }

  uint32_t attributes = kLoadOptionActive;
  String description;
  uefi::DevicePath path;
  Bytes further_paths;  // The rest of the FilePathList, whose meaning is its writer's.
  Bytes optional_data;
};

Result<LoadOption> ParseLoadOption(ByteView variable);
Bytes SerializeLoadOption(const LoadOption& option);

String BootOptionName(uint16_t number);
String DriverOptionName(uint16_t number);

struct KeyOption {
  PostKeyResult key;  // The option's keys, ORed together.
  uint16_t boot_option;
  uint32_t boot_option_crc;  // Of the whole Boot#### variable when the key was bound.
};

Result<KeyOption> ParseKeyOption(ByteView variable);

// A path that starts with a BBS node stands for the legacy devices of one type: that type.
std::optional<uint16_t> GetBbsDeviceType(const uefi::DevicePath& path);

}  // namespace vorq
