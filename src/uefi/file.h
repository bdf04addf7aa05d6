// An open file or folder of a file system.
#pragma once

#include <memory>

#include "base/buffer.h"
#include "base/text.h"
#include "uefi/abi/file_system.h"

namespace vorq::uefi {

struct FileInfo {
  String name;
  uint64_t size = 0;
  uint64_t attributes = 0;
  EFI_TIME modified = {};

  bool IsFolder() const { return (attributes & EFI_FILE_DIRECTORY) != 0; }
};

struct VolumeInfo {
  String label;
  uint64_t size = 0;
  uint64_t free_space = 0;
  bool read_only = false;
};

// Closed when it is destroyed.
class File {
 public:
  static constexpr uint64_t kRead = EFI_FILE_MODE_READ;
  static constexpr uint64_t kWrite = kRead | EFI_FILE_MODE_WRITE;
  static constexpr uint64_t kCreate = kWrite | EFI_FILE_MODE_CREATE;

  // The root folder of the file system on this handle.
  static Result<File> OpenVolume(EFI_HANDLE volume);
  Result<File> Open(StringView path, uint64_t mode = kRead, uint64_t attributes = 0) const;

  Result<FileInfo> Info() const;
  Result<VolumeInfo> Volume() const;

  // How many bytes were read; fewer than asked at the end of the file.
  Result<size_t> Read(MutableByteView into);
  // The whole file. A short read is an error.
  Result<Buffer> ReadAll();
  // The next entry of a folder; EFI_END_OF_FILE after the last.
  Result<FileInfo> ReadEntry();

  // Succeeds only when every byte was written.
  EFI_STATUS Write(ByteView bytes);
  // Of a file just opened: writes it, cuts off what is left of the old content, and flushes.
  EFI_STATUS ReplaceContent(ByteView bytes);
  EFI_STATUS Flush();
  EFI_STATUS Seek(uint64_t position);
  EFI_STATUS Resize(uint64_t size);
  // Within its folder: `name` has no backslash.
  EFI_STATUS Rename(StringView name);
  EFI_STATUS Delete() &&;

 private:
  struct Closer {
    void operator()(EFI_FILE_PROTOCOL* file) const { file->Close(file); }
  };

  explicit File(EFI_FILE_PROTOCOL* file) : file_(file) {}
  Result<Buffer> InfoRecord(const EFI_GUID& kind) const;

  std::unique_ptr<EFI_FILE_PROTOCOL, Closer> file_;
};

}  // namespace vorq::uefi
