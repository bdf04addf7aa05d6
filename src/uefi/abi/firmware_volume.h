// Firmware volumes: their stored form, and the protocol that reads files and sections from them.
#pragma once

#include "uefi/abi/types.h"

using EFI_FV_FILETYPE = uint8_t;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_ALL = 0x00;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_RAW = 0x01;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_FREEFORM = 0x02;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_DRIVER = 0x07;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_APPLICATION = 0x09;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE = 0x0B;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_FFS_PAD = 0xF0;

using EFI_SECTION_TYPE = uint8_t;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_ALL = 0x00;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_COMPRESSION = 0x01;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_GUID_DEFINED = 0x02;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_PE32 = 0x10;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_DXE_DEPEX = 0x13;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_VERSION = 0x14;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_USER_INTERFACE = 0x15;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_FIRMWARE_VOLUME_IMAGE = 0x17;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_FREEFORM_SUBTYPE_GUID = 0x18;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_RAW = 0x19;

inline constexpr uint32_t EFI_FVH_SIGNATURE = 0x4856465F;  // "_FVH"
inline constexpr uint32_t EFI_FVB2_ERASE_POLARITY = 0x0800;
inline constexpr uint8_t FFS_ATTRIB_LARGE_FILE = 0x01;
inline constexpr uint8_t FFS_ATTRIB_CHECKSUM = 0x40;
inline constexpr uint8_t EFI_NOT_COMPRESSED = 0x00;
inline constexpr uint8_t EFI_STANDARD_COMPRESSION = 0x01;
inline constexpr uint16_t EFI_GUIDED_SECTION_PROCESSING_REQUIRED = 0x01;

inline constexpr EFI_GUID EFI_FIRMWARE_FILE_SYSTEM2_GUID =
    "8c8ce578-8a3d-4f1c-9935-896185c32dd3"_guid;
inline constexpr EFI_GUID EFI_FIRMWARE_FILE_SYSTEM3_GUID =
    "5473c07a-3dcb-4dca-bd6f-1e9689e7349a"_guid;

struct EFI_FV_BLOCK_MAP_ENTRY {
  uint32_t NumBlocks;
  uint32_t Length;
};

// Followed by the block map, which ends with an entry of zeroes.
struct EFI_FIRMWARE_VOLUME_HEADER {
  uint8_t ZeroVector[16];
  EFI_GUID FileSystemGuid;
  uint64_t FvLength;
  uint32_t Signature;
  uint32_t Attributes;
  uint16_t HeaderLength;
  uint16_t Checksum;
  uint16_t ExtHeaderOffset;
  uint8_t Reserved;
  uint8_t Revision;
};
static_assert(sizeof(EFI_FIRMWARE_VOLUME_HEADER) == 56);

struct EFI_FIRMWARE_VOLUME_EXT_HEADER {
  EFI_GUID FvName;
  uint32_t ExtHeaderSize;
};

// Files start on multiples of 8 bytes. With FFS_ATTRIB_LARGE_FILE, a 64-bit size follows.
struct EFI_FFS_FILE_HEADER {
  EFI_GUID Name;
  uint16_t IntegrityCheck;
  EFI_FV_FILETYPE Type;
  uint8_t Attributes;
  uint8_t Size[3];
  uint8_t State;
};
static_assert(sizeof(EFI_FFS_FILE_HEADER) == 24);

// Sections start on multiples of 4 bytes. When Size is 0xFFFFFF, a 32-bit size follows.
struct EFI_COMMON_SECTION_HEADER {
  uint8_t Size[3];
  EFI_SECTION_TYPE Type;
};

struct EFI_GUID_DEFINED_SECTION {
  EFI_COMMON_SECTION_HEADER CommonHeader;
  EFI_GUID SectionDefinitionGuid;
  uint16_t DataOffset;
  uint16_t Attributes;
};
static_assert(sizeof(EFI_GUID_DEFINED_SECTION) == 24);

inline constexpr uint32_t EFI_AUTH_STATUS_TEST_FAILED = 0x08;

// Installed under the GUID of the sections that it opens. The output is pool memory.
struct EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL {
  using Self = const EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL;

  EFI_STATUS (*ExtractSection)
  (Self* This, const void* InputSection, void** OutputBuffer, size_t* OutputSize,
   uint32_t* AuthenticationStatus);
};

struct EFI_DECOMPRESS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "d8117cfe-94a6-11d4-9a3a-0090273fc14d"_guid;
  using Self = EFI_DECOMPRESS_PROTOCOL;

  EFI_STATUS (*GetInfo)
  (Self* This, const void* Source, uint32_t SourceSize, uint32_t* DestinationSize,
   uint32_t* ScratchSize);
  EFI_STATUS (*Decompress)
  (Self* This, const void* Source, uint32_t SourceSize, void* Destination, uint32_t DestinationSize,
   void* Scratch, uint32_t ScratchSize);
};

// Given a null *Buffer, ReadFile and ReadSection allocate it from the pool for the caller.
struct EFI_FIRMWARE_VOLUME2_PROTOCOL {
  static constexpr EFI_GUID kGuid = "220e73b6-6bdb-4413-8405-b974b108619a"_guid;
  using Self = const EFI_FIRMWARE_VOLUME2_PROTOCOL;

  EFI_STATUS (*GetVolumeAttributes)(Self* This, uint64_t* FvAttributes);
  EFI_STATUS (*SetVolumeAttributes)(Self* This, uint64_t* FvAttributes);
  EFI_STATUS (*ReadFile)
  (Self* This, const EFI_GUID* NameGuid, void** Buffer, size_t* BufferSize,
   EFI_FV_FILETYPE* FoundType, uint32_t* FileAttributes, uint32_t* AuthenticationStatus);
  EFI_STATUS (*ReadSection)
  (Self* This, const EFI_GUID* NameGuid, EFI_SECTION_TYPE SectionType, size_t SectionInstance,
   void** Buffer, size_t* BufferSize, uint32_t* AuthenticationStatus);
  EFI_STATUS (*WriteFile)
  (Self* This, uint32_t NumberOfFiles, uint32_t WritePolicy, const void* FileData);
  // Key is KeySize bytes, zeroed before the first call.
  EFI_STATUS (*GetNextFile)
  (Self* This, void* Key, EFI_FV_FILETYPE* FileType, EFI_GUID* NameGuid, uint32_t* Attributes,
   size_t* Size);
  uint32_t KeySize;
  EFI_HANDLE ParentHandle;
  EFI_STATUS (*GetInfo)
  (Self* This, const EFI_GUID* InformationType, size_t* BufferSize, void* Buffer);
  EFI_STATUS (*SetInfo)
  (Self* This, const EFI_GUID* InformationType, size_t BufferSize, const void* Buffer);
};
