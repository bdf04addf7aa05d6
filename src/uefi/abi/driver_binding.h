// How the firmware starts and stops a driver on a controller.
#pragma once

#include "uefi/abi/types.h"

struct EFI_DEVICE_PATH_PROTOCOL;

struct EFI_DRIVER_BINDING_PROTOCOL {
  static constexpr EFI_GUID kGuid = "18A031AB-B443-4D1A-A5C0-0C09261E9F71"_guid;
  using Self = EFI_DRIVER_BINDING_PROTOCOL;

  EFI_STATUS (*Supported)
  (Self* This, EFI_HANDLE ControllerHandle, const EFI_DEVICE_PATH_PROTOCOL* RemainingDevicePath);
  EFI_STATUS (*Start)
  (Self* This, EFI_HANDLE ControllerHandle, const EFI_DEVICE_PATH_PROTOCOL* RemainingDevicePath);
  EFI_STATUS (*Stop)
  (Self* This, EFI_HANDLE ControllerHandle, size_t NumberOfChildren, EFI_HANDLE* ChildHandleBuffer);
  uint32_t Version;
  EFI_HANDLE ImageHandle;
  EFI_HANDLE DriverBindingHandle;
};
