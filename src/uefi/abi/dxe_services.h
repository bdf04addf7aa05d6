// The services of the driver execution environment, found in the configuration table.
#pragma once

#include "uefi/abi/system_table.h"

struct EFI_DXE_SERVICES {
  static constexpr EFI_GUID kGuid = "05AD34BA-6F02-4214-952E-4DA0398E2BB9"_guid;

  EFI_TABLE_HEADER Hdr;
  void* MemorySpaceServices[7];
  void* IoSpaceServices[6];
  EFI_STATUS (*Dispatch)();
  void* Schedule;
  void* Trust;
  EFI_STATUS (*ProcessFirmwareVolume)(const void* Volume, size_t Size, EFI_HANDLE* VolumeHandle);
};
