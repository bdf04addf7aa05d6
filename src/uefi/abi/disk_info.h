// What a drive says about itself, and where it is attached.
#pragma once

#include "uefi/abi/types.h"

struct EFI_DISK_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "D432A67F-14DC-484B-B3BB-3F0291849327"_guid;
  using Self = EFI_DISK_INFO_PROTOCOL;

  EFI_GUID Interface;
  EFI_STATUS (*Inquiry)(Self* This, void* InquiryData, uint32_t* InquiryDataSize);
  EFI_STATUS (*Identify)(Self* This, void* IdentifyData, uint32_t* IdentifyDataSize);
  void* SenseData;
  // On an AHCI controller the channel is the port.
  EFI_STATUS (*WhichIde)(Self* This, uint32_t* IdeChannel, uint32_t* IdeDevice);
};
