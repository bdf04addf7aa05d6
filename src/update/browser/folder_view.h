// Walking through the folders of a volume in search of one kind of file.
#pragma once

#include <optional>

#include "storage/volume_table.h"

namespace vorq::update {

struct FolderRules {
  StringView patterns[2];  // A file is listed when its name contains either.
  size_t longest_path;     // A folder with a longer one is not entered.
};

class FolderView {
 public:
  // `path` ends with a backslash, as every path here does.
  FolderView(const storage::VolumeTable& volumes, const FolderRules& rules, String path);

  const String& Path() const { return path_; }
  // One for each entry: date, size and name.
  std::vector<String> Lines() const;

  // Nothing changes for a folder that cannot be listed.
  EFI_STATUS Open(String path);
  // The index counts in the listing that was last made, whatever the drive holds by now.
  std::optional<String> FileAt(size_t index) const;
  EFI_STATUS EnterFolderAt(size_t index);

 private:
  const storage::VolumeTable& volumes_;
  FolderRules rules_;
  String path_;
  storage::DirListing listing_;
};

}  // namespace vorq::update
