// Progress and errors, reported to the platform.
#pragma once

#include <string>

#include "uefi/abi/status_code.h"

namespace vorq::uefi {

inline constexpr uint32_t kMajorErrorCode = EFI_ERROR_CODE | EFI_ERROR_MAJOR;

EFI_STATUS ReportStatus(uint32_t type, uint32_t value, const EFI_STATUS_CODE_DATA* data = nullptr);

// A trace line, as a debug code with its text. A line of more than 2006 characters is cut, and
// says so. An empty one is not reported.
EFI_STATUS ReportTraceLine(std::string line);

}  // namespace vorq::uefi
