// File systems, files and block devices.
#pragma once

#include "uefi/abi/types.h"

inline constexpr uint64_t EFI_FILE_MODE_READ = 0x01;
inline constexpr uint64_t EFI_FILE_MODE_WRITE = 0x02;
inline constexpr uint64_t EFI_FILE_MODE_CREATE = 0x8000000000000000;

inline constexpr uint64_t EFI_FILE_READ_ONLY = 0x01;
inline constexpr uint64_t EFI_FILE_HIDDEN = 0x02;
inline constexpr uint64_t EFI_FILE_SYSTEM = 0x04;
inline constexpr uint64_t EFI_FILE_RESERVED = 0x08;
inline constexpr uint64_t EFI_FILE_DIRECTORY = 0x10;
inline constexpr uint64_t EFI_FILE_ARCHIVE = 0x20;

inline constexpr uint64_t EFI_FILE_PROTOCOL_REVISION = 0x00010000;

struct EFI_FILE_PROTOCOL {
  using Self = EFI_FILE_PROTOCOL;

  uint64_t Revision;
  EFI_STATUS (*Open)
  (Self* This, Self** NewHandle, const char16_t* FileName, uint64_t OpenMode, uint64_t Attributes);
  EFI_STATUS (*Close)(Self* This);
  EFI_STATUS (*Delete)(Self* This);  // Closes the file too, whatever it answers.
  EFI_STATUS (*Read)(Self* This, size_t* BufferSize, void* Buffer);
  EFI_STATUS (*Write)(Self* This, size_t* BufferSize, const void* Buffer);
  EFI_STATUS (*GetPosition)(Self* This, uint64_t* Position);
  EFI_STATUS (*SetPosition)(Self* This, uint64_t Position);
  EFI_STATUS (*GetInfo)
  (Self* This, const EFI_GUID* InformationType, size_t* BufferSize, void* Buffer);
  EFI_STATUS (*SetInfo)
  (Self* This, const EFI_GUID* InformationType, size_t BufferSize, const void* Buffer);
  EFI_STATUS (*Flush)(Self* This);
};

struct EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
  static constexpr EFI_GUID kGuid = "964e5b22-6459-11d2-8e39-00a0c969723b"_guid;

  uint64_t Revision;
  EFI_STATUS (*OpenVolume)(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* This, EFI_FILE_PROTOCOL** Root);
};

struct EFI_FILE_INFO {
  static constexpr EFI_GUID kGuid = "09576e92-6d3f-11d2-8e39-00a0c969723b"_guid;

  uint64_t Size;  // Of this record, with the whole name.
  uint64_t FileSize;
  uint64_t PhysicalSize;
  EFI_TIME CreateTime;
  EFI_TIME LastAccessTime;
  EFI_TIME ModificationTime;
  uint64_t Attribute;
  char16_t FileName[1];
};
inline constexpr size_t SIZE_OF_EFI_FILE_INFO = offsetof(EFI_FILE_INFO, FileName);
static_assert(SIZE_OF_EFI_FILE_INFO == 80);

struct EFI_FILE_SYSTEM_INFO {
  static constexpr EFI_GUID kGuid = "09576e93-6d3f-11d2-8e39-00a0c969723b"_guid;

  uint64_t Size;  // Of this record, with the whole label.
  bool ReadOnly;
  uint64_t VolumeSize;
  uint64_t FreeSpace;
  uint32_t BlockSize;
  char16_t VolumeLabel[1];
};
inline constexpr size_t SIZE_OF_EFI_FILE_SYSTEM_INFO = offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel);
static_assert(SIZE_OF_EFI_FILE_SYSTEM_INFO == 36);

struct EFI_FILE_SYSTEM_VOLUME_LABEL {
  static constexpr EFI_GUID kGuid = "db47d7d3-fe81-11d3-9a35-0090273fc14d"_guid;

  char16_t VolumeLabel[1];
};

using EFI_LBA = uint64_t;

inline constexpr EFI_GUID EFI_DISK_IO_PROTOCOL_GUID = "ce345171-ba0b-11d2-8e4f-00a0c969723b"_guid;

struct EFI_BLOCK_IO_MEDIA {
  uint32_t MediaId;
  bool RemovableMedia;
  bool MediaPresent;
  bool LogicalPartition;
  bool ReadOnly;
  bool WriteCaching;
  uint32_t BlockSize;
  uint32_t IoAlign;
  EFI_LBA LastBlock;
};

struct EFI_BLOCK_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "964e5b21-6459-11d2-8e39-00a0c969723b"_guid;
  using Self = EFI_BLOCK_IO_PROTOCOL;

  uint64_t Revision;
  EFI_BLOCK_IO_MEDIA* Media;
  EFI_STATUS (*Reset)(Self* This, bool ExtendedVerification);
  EFI_STATUS (*ReadBlocks)
  (Self* This, uint32_t MediaId, EFI_LBA Lba, size_t BufferSize, void* Buffer);
  EFI_STATUS (*WriteBlocks)
  (Self* This, uint32_t MediaId, EFI_LBA Lba, size_t BufferSize, const void* Buffer);
  EFI_STATUS (*FlushBlocks)(Self* This);
};
