#include "update/browser/folder_view.h"

#include <algorithm>

#include "base/format.h"

namespace vorq::update {
namespace {

// A blank as wide as a digit keeps the columns straight in a proportional font.
constexpr char16_t kFigureSpace = 0x2007;

String LineOf(const uefi::FileInfo& entry) {
  const EFI_TIME& time = entry.modified;
  const String date =
      Format(u"%02d/%02d/%d %02d:%02d", time.Month, time.Day, time.Year, time.Hour, time.Minute);
  String size = entry.IsFolder() ? u"     <DIR>" : Format(u"%10d", entry.size);
  std::ranges::replace(size, u' ', kFigureSpace);
  return Format(u"%s     %s        %s", date, size, entry.name);
}

// A volume's root is its own parent.
String ParentOf(StringView path) {
  const size_t separator = path.rfind(u'\\', path.size() - 2);
  return String(separator == StringView::npos ? path : path.substr(0, separator + 1));
}

}  // namespace

FolderView::FolderView(const storage::VolumeTable& volumes, const FolderRules& rules, String path)
    : volumes_(volumes), rules_(rules), path_(std::move(path)) {
  Open(path_);
}

std::vector<String> FolderView::Lines() const {
  std::vector<String> lines;
  lines.reserve(listing_.size());
  for (const uefi::FileInfo& entry : listing_) lines.push_back(LineOf(entry));
  return lines;
}

EFI_STATUS FolderView::Open(String path) {
  if (path.size() > rules_.longest_path) return EFI_BAD_BUFFER_SIZE;
  listing_ = TRY(volumes_.ListDirectory(path, rules_.patterns));
  path_ = std::move(path);
  return EFI_SUCCESS;
}

std::optional<String> FolderView::FileAt(size_t index) const {
  if (index >= listing_.size() || listing_[index].IsFolder()) return std::nullopt;
  return path_ + listing_[index].name;
}

EFI_STATUS FolderView::EnterFolderAt(size_t index) {
  if (index >= listing_.size() || !listing_[index].IsFolder()) return EFI_NOT_FOUND;
  const String& name = listing_[index].name;
  return Open(name == u".." ? ParentOf(path_) : path_ + name + u'\\');
}

}  // namespace vorq::update
