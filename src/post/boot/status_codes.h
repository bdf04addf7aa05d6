// What POST and the boot manager report to the platform's status-code service.
#pragma once

#include <cstdint>

namespace vorq::post {

inline constexpr uint32_t kCodeSetupEntered = 0x03050007;
inline constexpr uint32_t kCodeLaunching = 0x03051001;
inline constexpr uint32_t kCodePasswordPrompt = 0x03051006;

// Errors, which are numbered apart from the progress codes.
inline constexpr uint32_t kCodeInvalidPassword = 0x03051001;
inline constexpr uint32_t kCodeLoadFailed = 0x03051002;
inline constexpr uint32_t kCodeImageFailed = 0x03051003;
inline constexpr uint32_t kCodeDriveLocked = 0x03051004;

}  // namespace vorq::post
