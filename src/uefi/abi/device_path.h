// Device paths: a run of nodes, each starting with the same four bytes.
#pragma once

#include "uefi/abi/types.h"

struct [[gnu::packed]] EFI_DEVICE_PATH_PROTOCOL {
  static constexpr EFI_GUID kGuid = "09576E91-6D3F-11D2-8E39-00A0C969723B"_guid;

  uint8_t Type;
  uint8_t SubType;
  uint16_t Length;
};

inline constexpr uint8_t HARDWARE_DEVICE_PATH = 1;
inline constexpr uint8_t HW_PCI_DP = 1;
inline constexpr uint8_t HW_PCCARD_DP = 2;
inline constexpr uint8_t HW_MEMMAP_DP = 3;
inline constexpr uint8_t HW_VENDOR_DP = 4;

inline constexpr uint8_t ACPI_DEVICE_PATH = 2;
inline constexpr uint8_t ACPI_DP = 1;

inline constexpr uint8_t MESSAGING_DEVICE_PATH = 3;
inline constexpr uint8_t MSG_ATAPI_DP = 1;
inline constexpr uint8_t MSG_SCSI_DP = 2;
inline constexpr uint8_t MSG_FIBRECHANNEL_DP = 3;
inline constexpr uint8_t MSG_1394_DP = 4;
inline constexpr uint8_t MSG_USB_DP = 5;
inline constexpr uint8_t MSG_I2O_DP = 6;
inline constexpr uint8_t MSG_INFINIBAND_DP = 9;
inline constexpr uint8_t MSG_VENDOR_DP = 10;
inline constexpr uint8_t MSG_MAC_ADDR_DP = 11;
inline constexpr uint8_t MSG_IPV4_DP = 12;
inline constexpr uint8_t MSG_IPV6_DP = 13;
inline constexpr uint8_t MSG_UART_DP = 14;
inline constexpr uint8_t MSG_USB_CLASS_DP = 15;
inline constexpr uint8_t MSG_USB_WWID_DP = 16;
inline constexpr uint8_t MSG_DEVICE_LOGICAL_UNIT_DP = 17;
inline constexpr uint8_t MSG_SATA_DP = 18;
inline constexpr uint8_t MSG_ISCSI_DP = 19;
inline constexpr uint8_t MSG_NVME_NAMESPACE_DP = 23;

inline constexpr uint8_t MEDIA_DEVICE_PATH = 4;
inline constexpr uint8_t MEDIA_HARDDRIVE_DP = 1;
inline constexpr uint8_t MEDIA_CDROM_DP = 2;
inline constexpr uint8_t MEDIA_VENDOR_DP = 3;
inline constexpr uint8_t MEDIA_FILEPATH_DP = 4;
inline constexpr uint8_t MEDIA_PIWG_FW_FILE_DP = 6;
inline constexpr uint8_t MEDIA_PIWG_FW_VOL_DP = 7;

inline constexpr uint8_t BBS_DEVICE_PATH = 5;
inline constexpr uint8_t BBS_BBS_DP = 1;

inline constexpr uint8_t END_DEVICE_PATH_TYPE = 0x7F;
inline constexpr uint8_t END_INSTANCE_DEVICE_PATH_SUBTYPE = 0x01;
inline constexpr uint8_t END_ENTIRE_DEVICE_PATH_SUBTYPE = 0xFF;

inline constexpr uint8_t SIGNATURE_TYPE_MBR = 1;
inline constexpr uint8_t SIGNATURE_TYPE_GUID = 2;

struct [[gnu::packed]] PCI_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t Function;
  uint8_t Device;
};

struct [[gnu::packed]] ATAPI_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t PrimarySecondary;
  uint8_t SlaveMaster;
  uint16_t Lun;
};

struct [[gnu::packed]] SCSI_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t Pun;
  uint16_t Lun;
};

struct [[gnu::packed]] USB_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint8_t ParentPortNumber;
  uint8_t InterfaceNumber;
};

struct [[gnu::packed]] USB_CLASS_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t VendorId;
  uint16_t ProductId;
  uint8_t DeviceClass;
  uint8_t DeviceSubClass;
  uint8_t DeviceProtocol;
};

// Followed by the serial number.
struct [[gnu::packed]] USB_WWID_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t InterfaceNumber;
  uint16_t VendorId;
  uint16_t ProductId;
};

struct [[gnu::packed]] SATA_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint16_t HBAPortNumber;
  uint16_t PortMultiplierPortNumber;
  uint16_t Lun;
};

struct [[gnu::packed]] HARDDRIVE_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  uint32_t PartitionNumber;
  uint64_t PartitionStart;
  uint64_t PartitionSize;
  uint8_t Signature[16];
  uint8_t MBRType;
  uint8_t SignatureType;
};
static_assert(sizeof(HARDDRIVE_DEVICE_PATH) == 42);

struct EFI_DEVICE_PATH_TO_TEXT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "8B843E20-8132-4852-90CC-551A4E4A7F1C"_guid;

  char16_t* (*ConvertDeviceNodeToText)(const EFI_DEVICE_PATH_PROTOCOL* DeviceNode, bool DisplayOnly,
                                       bool AllowShortcuts);
  char16_t* (*ConvertDevicePathToText)(const EFI_DEVICE_PATH_PROTOCOL* DevicePath, bool DisplayOnly,
                                       bool AllowShortcuts);
};
