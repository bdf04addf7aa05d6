// The file systems that the firmware has mounted, and files on them by paths like "fs0:\dir\file".
#pragma once

#include <span>
#include <vector>

#include "storage/pending_file.h"
#include "uefi/file.h"

namespace vorq::storage {

struct Volume {
  EFI_HANDLE handle;
  String name;   // "fs2:\", by its place among all volumes.
  String label;  // The name with the size, where that can be read.
  // Of a USB volume only. It numbers the volume by its place among those: "fs0:\ [USB 7500 MB]".
  String usb_label;
};

using DirListing = std::vector<uefi::FileInfo>;

// A view taken at one moment: it does not follow drives that come and go, and the numbers shift
// when it is refreshed after they have.
class VolumeTable {
 public:
  // EFI_UNSUPPORTED when there is no volume.
  EFI_STATUS RefreshVolumeTable();
  void FreeVolumeTable();

  const std::vector<Volume>& Volumes() const { return volumes_; }
  // Sticks and disks on USB, but no optical discs.
  const std::vector<Volume>& UsbVolumes() const { return usb_volumes_; }

  Result<uefi::File> OpenVolumeFile(StringView path, uint64_t mode = uefi::File::kRead) const;

  // An empty file and a short read are errors.
  Result<Buffer> ReadWholeFile(StringView path) const;
  // Creates or replaces the file once it is committed, and only when every byte has reached the
  // medium. It fails when the drive takes no new file.
  Result<PendingFile> CreatePendingFile(StringView path) const;

  // The folders but ".", and the files whose name contains a pattern, in the folder's own order.
  Result<DirListing> ListDirectory(StringView path, std::span<const StringView> patterns) const;

 private:
  // The root folder of the path's volume, and the path within it.
  Result<std::pair<uefi::File, StringView>> Locate(StringView path) const;

  std::vector<Volume> volumes_;
  std::vector<Volume> usb_volumes_;
};

// The N of a leading "fsN:"; 0 without digits there.
uint64_t ParseVolumeIndex(StringView path);

}  // namespace vorq::storage
