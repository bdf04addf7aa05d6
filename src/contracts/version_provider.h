// The board's source of the firmware version; optional.
#pragma once

#include "uefi/abi/types.h"

namespace vorq {

struct VersionProviderProtocol {
  static constexpr EFI_GUID kGuid = "17843A87-5FC9-4AD4-BE5E-E9EEEA706525"_guid;
  // ASCII in the form "1.02.0034.2026": major, minor, build and year.
  static constexpr size_t kVersionRecord = 18;

  // The data stays the provider's.
  EFI_STATUS (*GetRecord)(size_t record, const uint8_t** data, size_t* size);
};

}  // namespace vorq
