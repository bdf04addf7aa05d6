// A drive with one partition and a FAT-like file system in memory. Paths use backslashes, start
// at the root, and ignore the case of ASCII letters.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "fake/firmware.h"
#include "fake/service.h"
#include "uefi/abi/file_system.h"

namespace vorq::fake {

class Disk {
 public:
  Disk(Bus bus, uint8_t port);
  ~Disk();

  // Both make the directories on the way.
  void Put(StringView path, ByteView content, uint64_t attributes = EFI_FILE_ARCHIVE);
  void MakeDirectory(StringView path);
  std::optional<Bytes> Content(StringView path) const;
  std::vector<String> List(StringView directory = u"") const;

  // Pulling the drive removes its handle; files that are open then answer EFI_NO_MEDIA.
  void Plug();
  void Unplug();
  bool plugged() const { return handle_ != nullptr; }
  EFI_HANDLE handle() const { return handle_; }
  // The partition's device path, without the end node.
  Bytes path() const;
  size_t open_files() const;
  // Closes what was left open, which fails the test.
  void PowerOff();

  String label = u"NO NAME";
  uint64_t capacity = uint64_t{1} << 30;
  EFI_BLOCK_IO_MEDIA media{};  // Set ReadOnly to protect the drive.

  EFI_STATUS OpenVolume(EFI_FILE_PROTOCOL** root);

 private:
  struct Node;
  class File;

  std::shared_ptr<Node> Walk(std::shared_ptr<Node> from, StringView path) const;
  std::shared_ptr<Node> Make(StringView path, uint64_t attributes);
  EFI_FILE_PROTOCOL* OpenNode(std::shared_ptr<Node> node, bool writable);
  uint64_t FreeSpace() const;

  Bus bus_;
  uint8_t port_;
  EFI_HANDLE handle_ = nullptr;
  Bound<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL, Disk> file_system_{this};
  EFI_BLOCK_IO_PROTOCOL block_io_{};
  std::shared_ptr<Node> root_;
  std::vector<std::unique_ptr<File>> files_;
};

}  // namespace vorq::fake
