#include "uefi/file.h"

#include "uefi/protocol.h"
#include "uefi/sized_query.h"

namespace vorq::uefi {
namespace {

// Splits a record that ends in a name of any length.
template <typename Record>
Result<std::pair<Record, String>> SplitRecord(ByteView bytes, size_t name_offset) {
  Record record = {};
  CopyBytes(MutableBytesOf(record), TRY(Slice(bytes, 0, name_offset)));
  return std::pair(record, Utf16FromBytes(bytes.subspan(name_offset)));
}

Result<FileInfo> ParseFileInfo(ByteView bytes) {
  auto [info, name] = TRY(SplitRecord<EFI_FILE_INFO>(bytes, SIZE_OF_EFI_FILE_INFO));
  return FileInfo{std::move(name), info.FileSize, info.Attribute, info.ModificationTime};
}

}  // namespace

Result<File> File::OpenVolume(EFI_HANDLE volume) {
  auto* file_system = TRY(HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume));
  EFI_FILE_PROTOCOL* root = nullptr;
  TRY(file_system->OpenVolume(file_system, &root));
  return File(root);
}

Result<File> File::Open(StringView path, uint64_t mode, uint64_t attributes) const {
  EFI_FILE_PROTOCOL* opened = nullptr;
  TRY(file_->Open(file_.get(), &opened, String(path).c_str(), mode, attributes));
  return File(opened);
}

Result<FileInfo> File::Info() const { return ParseFileInfo(TRY(InfoRecord(EFI_FILE_INFO::kGuid))); }

Result<VolumeInfo> File::Volume() const {
  const Buffer record = TRY(InfoRecord(EFI_FILE_SYSTEM_INFO::kGuid));
  auto [info, label] = TRY(SplitRecord<EFI_FILE_SYSTEM_INFO>(record, SIZE_OF_EFI_FILE_SYSTEM_INFO));
  return VolumeInfo{std::move(label), info.VolumeSize, info.FreeSpace, info.ReadOnly};
}

Result<size_t> File::Read(MutableByteView into) {
  size_t size = into.size();
  TRY(file_->Read(file_.get(), &size, into.data()));
  return size;
}

Result<Buffer> File::ReadAll() {
  Buffer content = TRY(Buffer::Allocate(TRY(Info()).size));
  TRY(Seek(0));
  if (TRY(Read(content)) != content.size()) return EFI_DEVICE_ERROR;
  return content;
}

Result<FileInfo> File::ReadEntry() {
  const Buffer record = TRY(QuerySized(
      [&](void* buffer, size_t* size) { return file_->Read(file_.get(), size, buffer); }));
  if (record.empty()) return EFI_END_OF_FILE;
  return ParseFileInfo(record);
}

EFI_STATUS File::Write(ByteView bytes) {
  size_t size = bytes.size();
  TRY(file_->Write(file_.get(), &size, bytes.data()));
  return size == bytes.size() ? EFI_SUCCESS : EFI_VOLUME_FULL;
}

EFI_STATUS File::ReplaceContent(ByteView bytes) {
  TRY(Write(bytes));
  if (TRY(Info()).size > bytes.size()) TRY(Resize(bytes.size()));
  return Flush();
}

EFI_STATUS File::Flush() { return file_->Flush(file_.get()); }

EFI_STATUS File::Seek(uint64_t position) { return file_->SetPosition(file_.get(), position); }

EFI_STATUS File::Resize(uint64_t size) {
  Buffer record = TRY(InfoRecord(EFI_FILE_INFO::kGuid));
  TRY(WriteAt(record, offsetof(EFI_FILE_INFO, FileSize), size));
  return file_->SetInfo(file_.get(), &EFI_FILE_INFO::kGuid, record.size(), record.data());
}

EFI_STATUS File::Rename(StringView name) {
  const Buffer old_record = TRY(InfoRecord(EFI_FILE_INFO::kGuid));
  const Bytes new_name = TerminatedBytes(name);
  Buffer record = TRY(Buffer::Allocate(SIZE_OF_EFI_FILE_INFO + new_name.size()));
  CopyBytes(record, TRY(Slice(old_record, 0, SIZE_OF_EFI_FILE_INFO)));
  CopyBytes(MutableByteView(record).subspan(SIZE_OF_EFI_FILE_INFO), new_name);
  TRY(WriteAt(record, offsetof(EFI_FILE_INFO, Size), uint64_t{record.size()}));
  return file_->SetInfo(file_.get(), &EFI_FILE_INFO::kGuid, record.size(), record.data());
}

EFI_STATUS File::Delete() && {
  EFI_FILE_PROTOCOL* file = file_.release();
  const EFI_STATUS status = file->Delete(file);
  return status == EFI_WARN_DELETE_FAILURE ? EFI_ACCESS_DENIED : status;
}

Result<Buffer> File::InfoRecord(const EFI_GUID& kind) const {
  return QuerySized(
      [&](void* buffer, size_t* size) { return file_->GetInfo(file_.get(), &kind, size, buffer); });
}

}  // namespace vorq::uefi
