#include "post/boot/boot_flow.h"

#include <algorithm>

#include "contracts/boot_platform.h"
#include "engine/forms/page_set.h"
#include "engine/hii_strings.h"
#include "gfx/codec/logo_decoder.h"
#include "post/boot/launch.h"
#include "post/keys/hot_keys.h"
#include "post/post.h"
#include "post/screen/post_display.h"
#include "post/screen/text_screen.h"
#include "post/security/passwords.h"
#include "post/text/message_boxes.h"
#include "uefi/protocol.h"
#include "uefi/variable.h"

namespace vorq::post {
namespace {

constexpr uefi::VariableKey kBootFlow{u"BootFlow", kBootFlowGuid};
constexpr uefi::VariableKey kTpmBootFlow{u"TPMBootFlow", kTpmBootFlowGuid};
constexpr uefi::VariableKey kOsIndications{u"OsIndications"};
constexpr uefi::VariableKey kOsIndicationsSupported{u"OsIndicationsSupported"};
constexpr uint64_t kBootToFirmwareUi = 0x1;

EFI_STATUS BootFlowBootMenu(Post& post) {
  const InstalledPasswords installed = GetInstalledPasswords(post.cache());
  if (installed.user && (!installed.administrator || post.access_level == AccessLevel::User)) {
    return EFI_SUCCESS;
  }
  post.status = PostStatus::BootMenu;
  post.enter_setup_requested = true;
  return EFI_SUCCESS;
}

EFI_STATUS BootFlowBootHotKeyOption(Post& post) {
  const std::optional<uint16_t> number = post.hot_keys().chosen_option;
  return number ? BootOptionByNumber(post, *number) : EFI_NOT_FOUND;
}

EFI_STATUS BootFlowSetNoSetup(Post& post) {
  post.boot_flow = BootFlow::NoSetup;
  return EFI_SUCCESS;
}

// The provider gives no size, so the file's own header has to.
void DrawBmp(PostDisplay& display, const uint8_t* file, ImagePosition position) {
  constexpr size_t kFileSizeOffset = 2;
  if (file == nullptr || file[0] != 'B' || file[1] != 'M') return;
  const size_t size = LoadUnsigned(ViewOf(file + kFileSizeOffset, sizeof(uint32_t)));
  if (const auto image = gfx::DecodeBmpToBlt(ViewOf(file, size)))
    display.BlitImageAt(*image, position);
}

EFI_STATUS BootFlowShowImage(Post& post) {
  auto* provider = TRY(uefi::LocateProtocol<BootFlowImageProtocol>());
  uint64_t x = 0;
  uint64_t y = 0;
  uint8_t* file = nullptr;
  TRY(provider->GetImage(provider, &x, &y, &file));
  DrawBmp(post.display(), file, {Placement::Custom, LimitCoordinates(x, y)});
  return provider->Finish(provider);
}

struct FlowPage {
  uint16_t formset_class;
  uint16_t formset_subclass;
  uint16_t form_id;
};

struct FlowMessage {
  StringId text;
  uint16_t seconds;  // 0: it stays.
};

struct BootFlowRow {
  BootFlow flow;
  // Setup opens here, before the wait and again when nothing boots.
  std::optional<FlowPage> page = {};
  std::optional<FlowMessage> message = {};
  FlowVerdict verdict = FlowVerdict::Continue;
  FailureAction on_failure = FailureAction::GiveUp;
  bool fallback_boot = false;
  EFI_STATUS (*handler)(Post& post) = nullptr;
};

constexpr FlowPage kMainPage = {0x01, 0, 10004};
constexpr FlowPage kSetupOnlyPage = {0xF00C, 0, 1};
constexpr FlowPage kErrorPage = {0x40, 0, 1};
constexpr FlowPage kSecurityPage = {0x79, 0, 1};

constexpr BootFlowRow kBootFlowTable[] = {
    {.flow = BootFlow::Normal},
    {.flow = BootFlow::FirmwareUpdate, .page = kMainPage},
    {.flow = BootFlow::FirmwareUpdateAlternate, .page = kMainPage},
    {.flow = BootFlow::SetupOnly,
     .page = kSetupOnlyPage,
     .verdict = FlowVerdict::SetupOnly,
     .fallback_boot = true},
    {.flow = BootFlow::ErrorPage, .page = kErrorPage, .fallback_boot = true},
    {.flow = BootFlow::SecurityPage, .page = kSecurityPage, .fallback_boot = true},
    {.flow = BootFlow::FirmwareUi, .page = kMainPage, .fallback_boot = true},
    {.flow = BootFlow::ShowImage, .handler = BootFlowShowImage},
    {.flow = BootFlow::HotKeyOption, .handler = BootFlowBootHotKeyOption},
    {.flow = BootFlow::BootMenu, .handler = BootFlowBootMenu},
    {.flow = BootFlow::Plain},
    {.flow = BootFlow::Retry, .verdict = FlowVerdict::SkipWait, .on_failure = FailureAction::Retry},
    {.flow = BootFlow::NoSetup,
     .verdict = FlowVerdict::SkipWait,
     .fallback_boot = true,
     .handler = BootFlowSetNoSetup},
};

// Null for a flow that is not known.
const BootFlowRow* FindRequestedRow() {
  BootFlow flow = uefi::ReadVariableAs<BootFlow>(kTpmBootFlow).ValueOr(BootFlow::Normal);
  if (flow == BootFlow::Normal) flow = ReadBootFlowVariable();
  const BootFlowRow* row = std::ranges::find(kBootFlowTable, flow, &BootFlowRow::flow);
  return row != std::end(kBootFlowTable) ? row : nullptr;
}

void SelectBootFlowPage(Post& post, const FlowPage& wanted) {
  for (const engine::PageRef& page : engine::FormPages(post.engine())) {
    if (page->formset.formset_class == wanted.formset_class &&
        page->formset.formset_subclass == wanted.formset_subclass &&
        page->form_id == wanted.form_id) {
      post.enter_setup_requested = true;
      post.boot_flow_start_page = page->page_number;
      return;
    }
  }
}

// The information box closes itself when its time is up.
void ShowBootFlowMessage(Post& post, const FlowMessage& message) {
  post.display().SetConsoleScreenMode(EfiConsoleControlScreenText);
  post.text_screen().SetTextGrid(QueryConsoleSize().value_or(kFallbackGrid));
  post.text_screen().ResetTextScreen();
  std::ignore =
      post.text_boxes().ShowTextInfoBox({}, engine::GetOwnString(message.text), message.seconds);
}

}  // namespace

BootFlow ReadBootFlowVariable() {
  return uefi::ReadVariableAs<BootFlow>(kBootFlow).ValueOr(BootFlow::Normal);
}

EFI_STATUS WriteBootFlowVariable(BootFlow flow) {
  return uefi::WriteVariable(kBootFlow, uefi::kVolatile, BytesOf(flow));
}

void ClearBootFlow(Post& post) {
  post.boot_flow = BootFlow::Normal;
  WriteBootFlowVariable(BootFlow::Normal);
}

FlowOutcome ProcessBootFlow(Post& post) {
  const BootFlowRow* row = FindRequestedRow();
  if (row == nullptr) return {};
  const EFI_STATUS status = row->handler != nullptr ? row->handler(post) : EFI_SUCCESS;
  if (row->message) ShowBootFlowMessage(post, *row->message);
  if (row->page) SelectBootFlowPage(post, *row->page);
  switch (row->verdict) {
    case FlowVerdict::SkipWait:
      post.enter_setup_requested = false;
      return {FlowVerdict::SkipWait, EFI_NOT_STARTED};
    case FlowVerdict::SetupOnly: return {FlowVerdict::SetupOnly, EFI_UNSUPPORTED};
    case FlowVerdict::Continue: break;
  }
  return {status == EFI_NOT_STARTED ? FlowVerdict::SkipWait : FlowVerdict::Continue, status};
}

FailureAction ProcessBootFlowOnBootFailure(Post& post) {
  const BootFlowRow* row = FindRequestedRow();
  if (row == nullptr) return FailureAction::GiveUp;
  if (row->page) {
    SelectBootFlowPage(post, *row->page);
    return FailureAction::Retry;
  }
  if (row->fallback_boot) {
    BootFromRemovableMedia(post, kFallbackBootFile);
    uefi::BroadcastProtocolGuid(boot_signal::kBeforeShellFallback);
    BootFromProtocolHandles(post, kBuiltInShellFile);
  }
  return row->on_failure;
}

void HandleOsIndications() {
  const uint64_t supported =
      uefi::ReadVariableAs<uint64_t>(kOsIndicationsSupported).ValueOr(0) | kBootToFirmwareUi;
  const EFI_STATUS offered =
      uefi::WriteVariable(kOsIndicationsSupported, uefi::kVolatileRuntime, BytesOf(supported));
  if (Failed(offered)) return;

  Result<uefi::Variable> request = uefi::ReadVariable(kOsIndications);
  if (!request || request->data.size() > sizeof(uint64_t)) {
    uefi::WriteVariable(kOsIndications, uefi::kStoredRuntime, BytesOf(uint64_t{0}));
    return;
  }
  const uint64_t indications = LoadUnsigned(request->data);
  if ((indications & kBootToFirmwareUi) == 0) return;
  WriteBootFlowVariable(BootFlow::FirmwareUi);
  StoreUnsigned(request->data, indications & ~kBootToFirmwareUi);
  uefi::WriteVariable(kOsIndications, request->attributes, request->data);
}

}  // namespace vorq::post
