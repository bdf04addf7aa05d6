// PCI I/O, as far as it is used here.
#pragma once

#include "uefi/abi/types.h"

struct EFI_PCI_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "4CF5B200-68B8-4CA5-9EEC-B23E3F50029A"_guid;

  // Width is the base-2 logarithm of the size of one access.
  struct ConfigAccess {
    EFI_STATUS (*Read)
    (EFI_PCI_IO_PROTOCOL* This, uint32_t Width, uint32_t Offset, size_t Count, void* Buffer);
    EFI_STATUS (*Write)
    (EFI_PCI_IO_PROTOCOL* This, uint32_t Width, uint32_t Offset, size_t Count, const void* Buffer);
  };

  void* PollMem;
  void* PollIo;
  void* Mem[2];
  void* Io[2];
  ConfigAccess Pci;
  void* CopyMem;
  void* Map;
  void* Unmap;
  void* AllocateBuffer;
  void* FreeBuffer;
  void* Flush;
  EFI_STATUS (*GetLocation)
  (EFI_PCI_IO_PROTOCOL* This, size_t* SegmentNumber, size_t* BusNumber, size_t* DeviceNumber,
   size_t* FunctionNumber);
};

struct EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "2F707EBB-4A1A-11D4-9A38-0090273FC14D"_guid;
  using Self = EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL;

  struct Access {
    EFI_STATUS (*Read)(Self* This, uint32_t Width, uint64_t Address, size_t Count, void* Buffer);
    EFI_STATUS (*Write)(Self* This, uint32_t Width, uint64_t Address, size_t Count, void* Buffer);
  };

  EFI_HANDLE ParentHandle;
  void* PollMem;
  void* PollIo;
  Access Mem;
  Access Io;
  Access Pci;
};

constexpr uint64_t EFI_PCI_ADDRESS(uint64_t Bus, uint64_t Device, uint64_t Function,
                                   uint8_t Register) {
  return Bus << 24 | Device << 16 | Function << 8 | Register;
}
