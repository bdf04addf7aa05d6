/*
 * Runs the updater's page: a file browser over the machine's volumes, with a panel for the facts
 * of an image, one for the progress of flashing and, if the board offers it, a button for the
 * internet. RunKivFlash builds the page inside the session, shows it and branches on the boot
 * mode. A chosen file goes through OnFileChosen, which asks, reads the file and passes it to
 * UpdateFirmware. The Show and Set methods change texts and states and refresh the screen;
 * `flashing_` decides whether the help or the flash panel is visible.
 */
#include "update/kiv_flash_page.h"

#include "base/format.h"
#include "contracts/board_item_control.h"
#include "contracts/boot_platform.h"
#include "contracts/setup_services.h"
#include "contracts/setup_variable.h"
#include "engine/hii_strings.h"
#include "gui/widgets/progress_bar.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/dialogs/saving.h"
#include "screens/model/item_passes.h"
#include "screens/model/restyle.h"
#include "screens/session/session.h"
#include "screens/session/setup_pages.h"
#include "screens/theme.h"
#include "strings/update.h"
#include "uefi/hob.h"
#include "uefi/variable.h"
#include "update/flash_flow.h"
#include "update/internet/internet_update.h"

namespace vorq::update {
namespace {

namespace theme = screens::theme;
using enum gui::AttrTag;
using enum gui::WidgetType;
using engine::GetOwnString;
using screens::Box;
using screens::SetItemText;
using Part = BrowserPart;

enum class Id {
  InternetHolder,
  InternetButton,
  InternetRule,
  StorageHeading,
  StorageIcon,
  StorageLabel,
  FilePanel,
  FileIcon,
  FileHeading,
  FileModel,
  FileVersion,
  FileDate,
  FlashPanel,
  Status,
  Track,
  Bar,
};

// The rows join the browser's own tree, so some hang under its Part::Root and others under the
// containers added here.
constexpr screens::PageTableRow kRows[] = {
    {Id::InternetHolder, Part::Root, PageContainer},
    {Id::InternetButton, Id::InternetHolder, PushButton, strings::kInternetOffline},
    {Id::InternetRule, Part::Root, Separator},
    {Id::StorageHeading, Part::Root, PageContainer},
    {Id::StorageIcon, Id::StorageHeading, StateImage},
    {Id::StorageLabel, Id::StorageHeading, Label, strings::kStorageDevices},
    {Id::FilePanel, Part::Root, PageContainer},
    {Id::FileIcon, Id::FilePanel, StateImage},
    {Id::FileHeading, Id::FilePanel, Label, strings::kFileHeading},
    {Id::FileModel, Id::FilePanel, Label, strings::kModelIs},
    {Id::FileVersion, Id::FilePanel, Label, strings::kVersionIs},
    {Id::FileDate, Id::FilePanel, Label, strings::kDateIs},
    {Id::FlashPanel, Part::Root, PageContainer},
    {Id::Status, Id::FlashPanel, Label, strings::kProcessing},
    {Id::Track, Id::FlashPanel, StateImage},
    {Id::Bar, Id::FlashPanel, ProgressBar},
};

constexpr screens::Style kFact[] = {theme::kBodyText, theme::kMiddle};
constexpr screens::Style kBarBox[] = {Box(16, 48, 944, 24)};

// Describes the page without the internet button, where the storage heading takes the button's
// place at y = 200. kInternetLayout moves the drives down but keeps their lower edge: 237 + 286
// and 293 + 230 both give 523, above the file panel at 536.
constexpr screens::LayoutRow kLayout[] = {
    {Part::Icon, {{ImageId, pictures::kFlashChip}}},
    {Id::InternetHolder, {Box(24, 200, 240, 35)}},
    {Id::InternetButton, {theme::kButton, Box(0, 0, 240, 35)}},
    {Id::InternetRule, {Box(24, 247, 240, 1), {ForegroundColor, theme::kRule}}},
    {Id::StorageHeading, {Box(24, 200, 240, 32)}},
    {Id::StorageIcon, {Box(0, 6, 20, 20), {ImageId, pictures::kStorageDevice}}},
    {Id::StorageLabel, {Box(28, 0, 212, 32), kFact}},
    {Part::DriveHolder, {{Y, 237}, {Height, 286}}},
    {Part::DriveList, {{Height, 278}}},
    {Id::FilePanel, {Box(24, 536, 976, 48), {BackgroundColor, theme::kPanel}}},
    {Id::FileIcon, {Box(16, 14, 20, 20), {ImageId, pictures::kImageFile}}},
    {Id::FileHeading, {Box(44, 8, 200, 32), theme::kHeadingText, theme::kMiddle}},
    {Id::FileModel, {Box(256, 8, 272, 32), kFact}},
    {Id::FileVersion, {Box(536, 8, 208, 32), kFact}},
    {Id::FileDate, {Box(752, 8, 208, 32), kFact}},
    {Id::FlashPanel, {Box(24, 600, 976, 88), {BackgroundColor, theme::kPanel}}},
    {Id::Status, {Box(16, 8, 944, 32), theme::kTitleText, theme::kMiddle}},
    {Id::Track, {kBarBox, {BackgroundColor, theme::kField}}},
    {Id::Bar, {kBarBox}},
};

// The drives make room for the internet button.
constexpr screens::LayoutRow kInternetLayout[] = {
    {Id::StorageHeading, {{Y, 256}}},
    {Part::DriveHolder, {{Y, 293}, {Height, 230}}},
    {Part::DriveList, {{Height, 222}}},
};

constexpr BrowserDesign kDesign = {
    .title = strings::kKivFlashTitle,
    .help = strings::kKivFlashHelp,
    .folder_rules = {.patterns = {u".cap", u".CAP"}, .longest_path = 255},
    .rows = kRows,
    .layout = kLayout,
};

// The page is given a reference to `volumes`. Members are destroyed in reverse order, so the page
// goes before the table; keep them in this order.
struct KivFlashScreen {
  storage::VolumeTable volumes;
  std::optional<KivFlashPage> page;
};

std::vector<Drive> AllDrives(const storage::VolumeTable& volumes) {
  std::vector<Drive> drives;
  for (const storage::Volume& volume : volumes.Volumes()) {
    drives.push_back({volume.label, volume.name});
  }
  return drives;
}

// The button is not listed because it hangs under InternetHolder and is left out with it.
std::vector<screens::ElementId> OmittedRows(bool network_update_offered) {
  if (network_update_offered) return {};
  return {Id::InternetHolder, Id::InternetRule};
}

// Anything but an explicit yes counts as a no.
bool Confirms(screens::Session& session, StringId title, StringId question) {
  return screens::ShowMessageBoxIds(session, title, question, PostBoxType::YesNo) ==
         screens::MessageBoxAnswer::Accepted;
}

// A disk that is sealed to the security device does not open under another firmware.
bool IsSecurityDeviceInUse() {
  const auto* services = uefi::FindProtocol<SetupServicesProtocol>();
  void* data = nullptr;
  uint64_t size = 0;
  if (services == nullptr || Failed(services->FindCachedVariable(
                                 SetupVariable::kName, &SetupVariable::kGuid, &data, &size))) {
    return false;
  }
  // The two facts have different sources: absence comes from the cached copy of Setup, the enabled
  // switch from the stored variable.
  const auto absent = ReadAt<uint8_t>(ViewOf(data, size), SetupVariable::kSecurityDeviceAbsent);
  const auto enabled = uefi::ReadVariableField<uint8_t>(
      {SetupVariable::kName, SetupVariable::kGuid}, SetupVariable::kSecurityDeviceEnabled);
  // Both bytes must be readable and agree, with absent 0 and enabled 1. Otherwise the device
  // counts as unused and OnFileChosen skips the notice.
  return absent && *absent == 0 && enabled && *enabled == 1;
}

}  // namespace

// A request that could not be cleared does not stop the updater; its status is only handed back at
// the end.
EFI_STATUS RunKivFlash(screens::Session& session, net::Network& network) {
  // First, because a staged update ends in a reset.
  const EFI_STATUS cleared = uefi::WriteVariable({kEnterKivUpdateName, kEnterKivUpdateGuid},
                                                 uefi::kStored, BytesOf(uint8_t{0}));
  KivFlashPage& page = KivFlashPage::BuildKivFlashPage(session, network);
  page.Show();
  // An unreadable boot mode becomes 0, which is neither flash update nor recovery, so it is
  // treated as an ordinary start.
  const uint32_t boot_mode = uefi::GetBootMode().ValueOr(0);
  if (boot_mode == BOOT_ON_FLASH_UPDATE) {
    FlashStagedCapsule(page);
  } else if (boot_mode != BOOT_IN_RECOVERY_MODE && page.OffersNetworkUpdate()) {
    ShowUpdateMethodPage(page);
  }
  return cleared;
}

KivFlashPage& KivFlashPage::BuildKivFlashPage(screens::Session& session, net::Network& network) {
  KivFlashScreen& screen = session.Part<KivFlashScreen>();
  // Must precede the making of the page, whose constructor lists the drives from this table.
  screen.volumes.RefreshVolumeTable();
  const bool offered = ReadBoardItemControl().ValueOr({}).offer_network_update != 0;
  // Destroys the page of an earlier run before making the new one in its place. The nodes'
  // closures hold the page's address, so it has to stay where it is built.
  return screen.page.emplace(session, screen.volumes, network, offered);
}

KivFlashPage::KivFlashPage(screens::Session& session, const storage::VolumeTable& volumes,
                           net::Network& network, bool network_update_offered)
    : BrowserPage(session, kDesign, volumes, AllDrives(volumes),
                  OmittedRows(network_update_offered)),
      volumes_(volumes),
      network_(network),
      previous_(session),
      network_update_offered_(network_update_offered) {
  using enum gui::WidgetState;
  // This state and the next are opposites over the same flag, so one of the two panels shows at a
  // time. They are worked out again when ShowFlashingState marks the nodes.
  Node(Part::HelpPanel).Own().state = [this] { return flashing_ ? Hidden : Normal; };
  Node(Id::FlashPanel).Own().state = [this] { return flashing_ ? Normal : Hidden; };
  if (network_update_offered) {
    // Laid over the base layout, and only with the button present, since it moves the drives down
    // to make room.
    screens::AddLayoutTable(Root(), kInternetLayout);
    Node(Id::InternetButton).Own().on_activate = [this](const gui::Value&) {
      // A press while the page is busy is dropped, not kept for later.
      if (!busy_) StartInternetUpdate(*this);
    };
  }
  ShowCurrentBiosInfo();
}

void KivFlashPage::ShowCurrentBiosInfo() const {
  const auto* running = uefi::FindProtocol<FlashUpdateProtocol>();
  if (running == nullptr) return;
  FirmwareIdentity firmware = BuiltInIdentity();
  // The model comes from the running firmware's protocol, the rest from the built-in identity.
  // Without the protocol nothing is filled in.
  firmware.model = IdentityOf(*running).model;
  ShowRunningFirmware(firmware);
}

void KivFlashPage::SetInternetOnline(bool online) const {
  screens::PageItemNode* button = screens::FindItemNode(Root(), Id::InternetButton);
  // Without the network offer the button was not built, and the call does nothing.
  if (button == nullptr) return;
  button->Own().text = online ? strings::kInternetOnline : strings::kInternetOffline;
  screens::UpdateItemTree(session(), *button);
}

// Each text is built anew from its heading string, so a second image replaces the values of the
// first instead of adding to them.
void KivFlashPage::ShowNewBiosInfo(const FirmwareIdentity& image) {
  SetItemText(Node(Id::FileModel), GetOwnString(strings::kModelIs) + image.model);
  SetItemText(Node(Id::FileVersion), GetOwnString(strings::kVersionIs) + image.version);
  SetItemText(Node(Id::FileDate), GetOwnString(strings::kDateIs) + image.date);
  Show();
}

void KivFlashPage::ShowCanonicalName(const FirmwareIdentity& image) {
  // A model "X1" with version "F5" gives "X1-VORQ-F5.CAP".
  SetPathSuffix(Format(u"%s-VORQ-%s.CAP", image.model, image.version));
  Show();
}

void KivFlashPage::ShowFlashingState(bool flashing) {
  flashing_ = flashing;
  // Both nodes are marked because both states depend on `flashing_`; marking one could leave the
  // two panels visible together.
  Node(Part::HelpPanel).Mark(screens::RefreshLevel::State);
  Node(Id::FlashPanel).Mark(screens::RefreshLevel::State);
  Show();
  // Comes after Show, because SetProgress has no effect while the bar has no widget.
  SetProgress(0, 0);
}

void KivFlashPage::SetProgress(uint32_t done, uint32_t total) const {
  if (gui::CWidget* bar = Node(Id::Bar).widget.Get()) {
    // The cast holds because kRows creates this node as a ProgressBar; change the two together.
    static_cast<gui::CProgressBar*>(bar)->SetValue(uint64_t{done}, total);
  }
}

// A no to either question returns before the file is read.
void KivFlashPage::OnFileChosen(const String& path) {
  if (IsSecurityDeviceInUse() &&
      !Confirms(session(), strings::kImportantNotice, strings::kBitlockerNotice)) {
    return;
  }
  if (!Confirms(session(), strings::kKivFlash, strings::kAskReadFile)) return;
  if (const Result<Buffer> image = volumes_.ReadWholeFile(path)) {
    // Passes no action for keeping a copy, unlike the download path, as this image already lies on
    // a volume. The buffer lives until UpdateFirmware returns.
    UpdateFirmware(*this, *image, ImageSource::Storage);
  } else {
    screens::ShowMessageBoxIds(session(), strings::kKivFlash, strings::kReadingFailed);
  }
}

void KivFlashPage::OnLeave() {
  if (!Confirms(session(), strings::kKivFlash, strings::kAskLeaveKivFlash)) return;
  // In recovery mode leaving means a reset; the ways back to setup below are for the other starts.
  if (uefi::GetBootMode().ValueOr(0) == BOOT_IN_RECOVERY_MODE) screens::ResetSystemNow();
  screens::DetachItemWidgets(Root());
  // With the setup engine prepared, the screen remembered at construction can simply come back.
  if (session().setup_engine_prepared) return previous_.Restore();
  // After a start in the flash-update mode, setup and its password are still ahead.
  screens::ShowBackdropPage(session());
  // Paints the backdrop at once, before EnterSetupPages takes over.
  PaintNow(session().toolkit());
  screens::EnterSetupPages(session());
}

}  // namespace vorq::update
