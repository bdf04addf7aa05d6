// A file that takes its name only once all of it is on the medium.
#pragma once

#include <optional>

#include "uefi/file.h"

namespace vorq::storage {

// It is written under a passing name in the folder of its own, and deleted unless it is committed.
// So a write that fails, on a full stick say, leaves an older file of the name as it was, and no
// file where there was none.
class PendingFile {
 public:
  // `path` is within `folder`, and may lead through folders below it.
  static Result<PendingFile> Create(uefi::File folder, StringView path);

  PendingFile(PendingFile&& other) noexcept;
  PendingFile& operator=(PendingFile&&) = delete;
  ~PendingFile();

  // Writes the content and gives it the name, in place of a file that had it. Afterwards there is
  // no passing file, whatever the outcome.
  EFI_STATUS Commit(ByteView content) &&;

 private:
  PendingFile(uefi::File file, uefi::File folder, StringView path);

  std::optional<uefi::File> file_;
  uefi::File folder_;
  String path_;
};

}  // namespace vorq::storage
