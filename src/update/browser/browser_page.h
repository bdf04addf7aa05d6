// What the updater's page and the profile page have in common: a header with the firmware's
// identity, a list of drives beside a list of files, key help and an Exit button.
#pragma once

#include <optional>

#include "contracts/key_code_input.h"
#include "screens/model/page_table.h"
#include "screens/session/session.h"
#include "storage/volume_table.h"
#include "update/firmware_identity.h"

namespace vorq::update {

struct FolderRules {
  StringView patterns[2];  // A file is listed when its name contains either.
  size_t longest_path;     // A folder with a longer one is not entered.
};

// The file list: a walk through the folders of a volume in search of one kind of file.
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

enum class BrowserPart {
  Root,
  TitleBar,
  BoardImage,
  Title,
  Icon,
  Section,
  Model,
  Version,
  Date,
  PathBar,
  PathLine,
  DriveHeading,
  FolderHeading,
  DriveHolder,
  DriveList,
  FileHolder,
  FileList,
  HelpPanel,
  HelpIcon,
  HelpHeading,
  HelpText,
  ButtonHolder,
  Exit,
};

struct Drive {
  String label;
  String root;
};

struct BrowserDesign {
  StringId title;
  StringId help;
  FolderRules folder_rules;
  // The page's own rows, which come before the lists. The layout may also refine any BrowserPart.
  screens::PageTable rows;
  screens::LayoutTable layout;
};

class BrowserPage : Pinned {
 public:
  virtual ~BrowserPage();

  // Makes this the current screen.
  void Show(BrowserPart focus = BrowserPart::FileList);

  screens::Session& session() const { return session_; }

 protected:
  // Without drives there are no lists. `volumes` must outlive the page.
  BrowserPage(screens::Session& session, const BrowserDesign& design,
              const storage::VolumeTable& volumes, std::vector<Drive> drives,
              std::vector<screens::ElementId> omitted = {});

  screens::PageItemNode& Root() const { return *root_; }
  screens::PageItemNode& Node(screens::ElementId id) const { return (*root_)[id]; }
  const String& Path() const { return folder_.Path(); }

  void ShowRunningFirmware(const FirmwareIdentity& firmware) const;
  // Follows the folder's path on the path line, until another folder is shown.
  void SetPathSuffix(StringView suffix) const;
  // Lists the folder again.
  void RefreshFileList();

  virtual void OnFileChosen(const String& path) = 0;
  // Escape, or the Exit button.
  virtual void OnLeave() = 0;
  // Any other key that no widget used. The setup's hot keys do not act here.
  virtual void OnKey(const KeyCodeRecord& /*key*/) {}

  // While set, the page reacts to nothing.
  bool busy_ = false;

 private:
  void ConnectLists();
  void OnDriveListEvent(size_t index);
  void OnFileListEvent(size_t index);
  void ShowFolder();
  void Leave();

  screens::Session& session_;
  std::vector<Drive> drives_;
  size_t drive_ = 0;
  FolderView folder_;
  screens::NodeRef root_;
};

// Brings the screen up to date and, unlike a pass of the loop, takes no input.
void PaintNow();

// The screen that is current now, with its focus.
class PreviousScreen {
 public:
  explicit PreviousScreen(screens::Session& session);
  void Restore() const;

 private:
  screens::Session& session_;
  WeakPtr<screens::PageItemNode> page_;
  WeakPtr<screens::ItemRecord> focus_;
};

}  // namespace vorq::update
