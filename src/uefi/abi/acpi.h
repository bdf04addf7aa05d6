// Installing ACPI tables, and the tables that this driver installs.
#pragma once

#include "uefi/abi/types.h"

// The configuration tables that point to the ACPI root pointer and the SMBIOS entry point.
inline constexpr EFI_GUID EFI_ACPI_20_TABLE_GUID = "8868E871-E4F1-11D3-BC22-0080C73C8881"_guid;
inline constexpr EFI_GUID ACPI_10_TABLE_GUID = "EB9D2D30-2D88-11D3-9A16-0090273FC14D"_guid;
inline constexpr EFI_GUID SMBIOS_TABLE_GUID = "EB9D2D31-2D88-11D3-9A16-0090273FC14D"_guid;

struct [[gnu::packed]] EFI_ACPI_DESCRIPTION_HEADER {
  char Signature[4];
  uint32_t Length;
  uint8_t Revision;
  uint8_t Checksum;  // Makes all bytes of the table sum to zero.
  char OemId[6];
  char OemTableId[8];
  uint32_t OemRevision;
  char CreatorId[4];
  uint32_t CreatorRevision;
};
static_assert(sizeof(EFI_ACPI_DESCRIPTION_HEADER) == 36);

inline constexpr uint8_t EFI_ACPI_BGRT_STATUS_DISPLAYED = 0x01;
inline constexpr uint8_t EFI_ACPI_BGRT_IMAGE_TYPE_BMP = 0x00;

struct [[gnu::packed]] EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE {
  EFI_ACPI_DESCRIPTION_HEADER Header;
  uint16_t Version;
  uint8_t Status;
  uint8_t ImageType;
  uint64_t ImageAddress;
  uint32_t ImageOffsetX;
  uint32_t ImageOffsetY;
};
static_assert(sizeof(EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE) == 56);
static_assert(offsetof(EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE, ImageAddress) == 40);

struct EFI_ACPI_TABLE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "ffe06bdd-6107-46a6-7bb2-5a9c7ec5275c"_guid;
  using Self = EFI_ACPI_TABLE_PROTOCOL;

  // Installs a copy of the table.
  EFI_STATUS (*InstallAcpiTable)(Self* This, const void* Table, size_t TableSize, size_t* TableKey);
  EFI_STATUS (*UninstallAcpiTable)(Self* This, size_t TableKey);
};

// Lists the installed tables. Its other members, which read AML, are not declared.
struct EFI_ACPI_SDT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "eb97088e-cfdf-49c6-be4b-d906a5b20e86"_guid;

  uint32_t AcpiVersion;
  EFI_STATUS (*GetAcpiTable)
  (size_t Index, EFI_ACPI_DESCRIPTION_HEADER** Table, uint32_t* Version, size_t* TableKey);
};
