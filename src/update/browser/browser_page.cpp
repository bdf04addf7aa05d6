#include "update/browser/browser_page.h"

#include <algorithm>

#include "base/format.h"
#include "engine/hii_strings.h"
#include "gui/core/paint_manager.h"
#include "gui/widgets/containers/page_container.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/model/restyle.h"
#include "screens/model/show_page.h"
#include "screens/session/session.h"
#include "screens/theme.h"
#include "strings/update.h"
#include "uefi/abi/console.h"

namespace vorq::update {
namespace {

namespace theme = screens::theme;
using enum gui::AttrTag;
using enum gui::WidgetType;
using engine::GetOwnString;
using screens::At;
using screens::Box;
using screens::PageTable;
using screens::PageTableRow;
using screens::SetItemText;
using Part = BrowserPart;

constexpr StringView kFirstVolume = u"fs0:\\";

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

constexpr PageTableRow kHeaderRows[] = {
    {Part::Root, screens::kNoParent, PageContainer},
    {Part::TitleBar, Part::Root, StateImage},
    {Part::BoardImage, Part::Root, StateImage},
    {Part::Title, Part::Root, Label},
    {Part::Icon, Part::Root, StateImage},
    {Part::Section, Part::Root, Label, strings::kFlashSection},
    {Part::Model, Part::Root, Label, strings::kFirmwareUnknown},
    {Part::Version, Part::Root, Label, strings::kFirmwareUnknown},
    {Part::Date, Part::Root, Label},
    {Part::PathBar, Part::Root, StateImage},
    {Part::PathLine, Part::Root, Label},
    {Part::DriveHeading, Part::Root, Label, strings::kDriveHeading},
    {Part::FolderHeading, Part::Root, Label, strings::kFolderHeading},
};

constexpr PageTableRow kBodyRows[] = {
    {Part::DriveHolder, Part::Root, PageContainer},
    {Part::DriveList, Part::DriveHolder, ListBox},
    {Part::FileHolder, Part::Root, PageContainer},
    {Part::FileList, Part::FileHolder, ListBox},
    {Part::HelpPanel, Part::Root, PageContainer},
    {Part::HelpIcon, Part::HelpPanel, StateImage},
    {Part::HelpHeading, Part::HelpPanel, Label, strings::kBrowserHelpHeading},
    {Part::HelpText, Part::HelpPanel, Label},
    {Part::ButtonHolder, Part::Root, PageContainer},
    {Part::Exit, Part::ButtonHolder, PushButton, strings::kBrowserExit},
};

constexpr screens::Style kFact[] = {
    theme::kBodyText, {ForegroundColor, theme::kSoftText}, theme::kMiddle};
constexpr screens::Style kHeading[] = {theme::kHeadingText, theme::kMiddle};

constexpr screens::LayoutRow kLayout[] = {
    {Part::Root, {theme::kPage, {FocusWrapMode, gui::FocusWrapMode::RowWithTab}}},
    {Part::TitleBar, {Box(0, 0, 1024, 56), {BackgroundColor, theme::kPanel}}},
    {Part::BoardImage, {Box(24, 14, 28, 28), {ImageId, pictures::kEmblem}}},
    {Part::Title, {Box(64, 8, 936, 40), theme::kTitleText, theme::kMiddle}},
    {Part::Icon, {Box(24, 74, 28, 28)}},
    {Part::Section, {Box(64, 72, 200, 32), theme::kTitleText, theme::kMiddle}},
    {Part::Model, {Box(280, 72, 272, 32), kFact}},
    {Part::Version, {Box(560, 72, 208, 32), kFact}},
    {Part::Date, {Box(776, 72, 224, 32), kFact}},
    {Part::PathBar, {Box(24, 120, 976, 32), {BackgroundColor, theme::kPanel}}},
    {Part::PathLine, {Box(40, 120, 944, 32), theme::kBodyText, theme::kMiddle}},
    {Part::DriveHeading, {Box(24, 168, 240, 24), kHeading}},
    {Part::FolderHeading, {Box(280, 168, 720, 24), kHeading}},
    {Part::DriveHolder, {Box(21, 197, 246, 326)}},
    {Part::DriveList, {Box(0, 0, 246, 318), theme::kListBox}},
    {Part::FileHolder, {Box(277, 197, 726, 326)}},
    {Part::FileList, {Box(0, 0, 726, 318), theme::kListBox}},
    {Part::HelpPanel, {Box(24, 600, 976, 88), {BackgroundColor, theme::kPanel}}},
    {Part::HelpIcon, {Box(16, 14, 20, 20), {ImageId, pictures::kHelp}}},
    {Part::HelpHeading, {Box(44, 8, 200, 32), kHeading}},
    {Part::HelpText,
     {Box(256, 15, 704, 68), theme::kBodyText, {ForegroundColor, theme::kSoftText}}},
    {Part::ButtonHolder, {Box(870, 709, 130, 35)}},
    {Part::Exit, {At(0, 0), theme::kButton}},
};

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

BrowserPage::BrowserPage(screens::Session& session, const BrowserDesign& design,
                         const storage::VolumeTable& volumes, std::vector<Drive> drives,
                         std::vector<screens::ElementId> omitted)
    : session_(session),
      drives_(std::move(drives)),
      folder_(volumes, design.folder_rules,
              drives_.empty() ? String(kFirstVolume) : drives_.front().root) {
  if (session.hide_board_image) omitted.emplace_back(Part::BoardImage);
  if (drives_.empty()) omitted.insert(omitted.end(), {Part::DriveList, Part::FileList});
  std::vector<PageTableRow> table;
  for (const PageTable rows : {PageTable(kHeaderRows), design.rows, PageTable(kBodyRows)}) {
    table.insert(table.end(), rows.begin(), rows.end());
  }
  root_ = screens::BuildItemTree(table, kLayout, omitted);
  screens::AddLayoutTable(*root_, design.layout);

  Node(Part::Title).Own().text = design.title;
  Node(Part::HelpText).Own().text = design.help;
  SetPathSuffix({});
  root_->Own().on_cancel = [this] { Leave(); };
  root_->Own().on_key = [this](gui::ItemReport& report) {
    const KeyCodeRecord& key = report.key.record;
    if (key.scan_code == SCAN_ESC) {
      Leave();
    } else {
      OnKey(key);
    }
    return true;
  };
  Node(Part::Exit).Own().on_activate = [this](const gui::Value&) { Leave(); };
  if (!drives_.empty()) ConnectLists();
}

BrowserPage::~BrowserPage() = default;

void BrowserPage::ConnectLists() {
  screens::OwnItem& drives = Node(Part::DriveList).Own();
  drives.descriptor = [this] {
    gui::OptionListDescriptor list;
    for (const Drive& drive : drives_) list.options.push_back(drive.label);
    return list;
  };
  drives.value = [this] { return uint64_t{drive_}; };
  drives.on_activate = [this](const gui::Value& index) {
    OnDriveListEvent(screens::NumberOf(index));
  };
  drives.on_cancel = root_->Own().on_cancel;

  screens::OwnItem& files = Node(Part::FileList).Own();
  files.descriptor = [this] { return gui::OptionListDescriptor{folder_.Lines()}; };
  files.value = [] { return uint64_t{0}; };
  files.on_activate = [this](const gui::Value& index) {
    OnFileListEvent(screens::NumberOf(index));
  };
  files.on_cancel = root_->Own().on_cancel;
}

void BrowserPage::Show(BrowserPart focus) {
  const screens::PageItemNode* focused = screens::FindItemNode(*root_, focus);
  screens::SetCurrentScreen(session_, *root_, focused != nullptr ? &focused->Record() : nullptr);
  screens::ShowCurrentScreen(session_);
}

void BrowserPage::ShowRunningFirmware(const FirmwareIdentity& firmware) const {
  SetItemText(Node(Part::Model), GetOwnString(strings::kModelIs) + u' ' + firmware.model);
  SetItemText(Node(Part::Version), GetOwnString(strings::kVersionIs) + u' ' + firmware.version);
  SetItemText(Node(Part::Date), GetOwnString(strings::kDateIs) + firmware.date);
}

void BrowserPage::SetPathSuffix(StringView suffix) const {
  SetItemText(Node(Part::PathLine),
              Format(u"%s%s%s", GetOwnString(strings::kFilePathIs), Path(), suffix));
}

void BrowserPage::RefreshFileList() {
  if (Succeeded(folder_.Open(Path()))) ShowFolder();
}

void BrowserPage::OnDriveListEvent(size_t index) {
  if (busy_ || index >= drives_.size() || Failed(folder_.Open(drives_[index].root))) return;
  drive_ = index;
  ShowFolder();
}

void BrowserPage::OnFileListEvent(size_t index) {
  if (busy_) return;
  if (const std::optional<String> file = folder_.FileAt(index)) {
    OnFileChosen(*file);
  } else if (Succeeded(folder_.EnterFolderAt(index))) {
    ShowFolder();
  }
}

void BrowserPage::ShowFolder() {
  SetPathSuffix({});
  root_->Mark(screens::RefreshLevel::Rebuild);
  Show();
}

void BrowserPage::Leave() {
  if (!busy_) OnLeave();
}

void PaintNow() {
  gui::GetPaintManager().RunRenderPass();
  gui::GetPaintManager().RunCompositePass();
}

PreviousScreen::PreviousScreen(screens::Session& session)
    : session_(session), page_(session.current_screen_node), focus_(session.current_record) {}

void PreviousScreen::Restore() const {
  if (page_) screens::SetCurrentScreen(session_, *page_, focus_.Get());
  screens::ShowCurrentScreen(session_);
}

}  // namespace vorq::update
