#include "storage/pending_file.h"

#include <utility>

namespace vorq::storage {
namespace {

// No pattern of a file list matches it, so one that a power cut left is never offered.
constexpr StringView kPassingName = u"VORQSAVE.TMP";

// The folders of the path, with their last backslash.
StringView FolderOf(StringView path) { return path.substr(0, path.rfind(u'\\') + 1); }
StringView NameOf(StringView path) { return path.substr(FolderOf(path).size()); }

}  // namespace

Result<PendingFile> PendingFile::Create(uefi::File folder, StringView path) {
  if (NameOf(path).empty()) return EFI_INVALID_PARAMETER;
  uefi::File file =
      TRY(folder.Open(String(FolderOf(path)) + String(kPassingName), uefi::File::kCreate));
  return PendingFile(std::move(file), std::move(folder), path);
}

PendingFile::PendingFile(uefi::File file, uefi::File folder, StringView path)
    : file_(std::move(file)), folder_(std::move(folder)), path_(path) {}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : file_(std::exchange(other.file_, std::nullopt)),
      folder_(std::move(other.folder_)),
      path_(std::move(other.path_)) {}

PendingFile::~PendingFile() {
  if (file_) static_cast<void>(std::move(*file_).Delete());
}

EFI_STATUS PendingFile::Commit(ByteView content) && {
  // Whatever fails, the passing file is gone when this returns.
  PendingFile pending = std::move(*this);
  TRY(pending.file_->ReplaceContent(content));
  if (Result<uefi::File> older = pending.folder_.Open(pending.path_, uefi::File::kWrite)) {
    TRY(std::move(*older).Delete());
  }
  TRY(pending.file_->Rename(NameOf(pending.path_)));
  pending.file_.reset();
  return EFI_SUCCESS;
}

}  // namespace vorq::storage
