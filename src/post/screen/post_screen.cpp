#include "post/screen/post_screen.h"

#include "engine/hooks.h"
#include "engine/languages.h"
#include "post/boot/boot_flow.h"
#include "post/keys/hot_keys.h"
#include "post/post.h"
#include "post/post_entries.h"
#include "post/screen/bgrt.h"
#include "post/screen/boot_logo.h"
#include "post/screen/native_resolution.h"
#include "post/screen/post_display.h"
#include "post/screen/post_messages.h"
#include "post/screen/progress_bar.h"
#include "post/screen/text_screen.h"
#include "uefi/abi/hii.h"
#include "uefi/firmware_volume.h"
#include "uefi/protocol.h"

namespace vorq::post {
namespace {

constexpr uint64_t kKeyPollPeriod = uefi::Milliseconds(500);
constexpr gfx::Size kCellPixels = {EFI_GLYPH_WIDTH, EFI_GLYPH_HEIGHT};

// Shrinks the grid to a small console. With `may_switch_mode`, a large console is switched to the
// grid's size, which clears it.
void FitGridAndConsole(bool may_switch_mode) {
  const GridSize console = QueryConsoleSize().value_or(kFallbackGrid);
  const GridSize grid = TextGrid();
  SetTextGrid({std::min(grid.columns, console.columns), std::min(grid.rows, console.rows)});
  if (may_switch_mode && console.columns > grid.columns && console.rows > grid.rows) {
    SetConsoleModeForGrid();
  }
}

void ShowLogoScreen() {
  Post::Get().status = PostStatus::QuietBootLogo;
  SetConsoleScreenMode(EfiConsoleControlScreenGraphics);
  engine::CallHook(engine::HookId::HookShowPostLogo);
  PostProgressBar::Get().MakeDrawable();
  if (PostProgressBar::Get().IsActive()) AdvancePostProgressBar();
}

void ShowTextScreenAfresh() {
  ClearGraphicsScreen();
  ClearBgrtDisplayedStatus();
  SwitchToTextPostScreen();
}

// Draws it at the corner of the grid, which is centred on the screen. Returns the rows it covers.
int DrawTextScreenLogo() {
  const auto screen = GetGraphicsResolution();
  if (!screen) return 0;
  ClearBgrtDisplayedStatus();
  const auto file = uefi::ReadRawSectionFromFv(kTextScreenLogoFile);
  if (!file) return 0;
  const gfx::Point corner = {(screen->width - TextGrid().columns * kCellPixels.width) / 2,
                             (screen->height - TextGrid().rows * kCellPixels.height) / 2};
  const auto logo = DrawPostImage(*file, {Placement::LeftTop, corner}, ImageFit::AsIs);
  return logo ? (logo->size.height + kCellPixels.height - 1) / kCellPixels.height : 0;
}

void StartPostTimer() {
  uefi::Event& timer = PostScreen::Get().timer;
  if (timer) return;
  timer = uefi::CreateTimerEvent(TimerPeriodic, kKeyPollPeriod, engine::CallPollPostKeysHook)
              .ValueOr({});
  if (timer) timer.Signal();
}

}  // namespace

void InitPostTextState() {
  PostMessages::Get().ResetCursor(0);
  HandleOsIndications();
}

void StartPostScreen() {
  Post& post = Post::Get();
  PostDisplay& display = PostDisplay::Get();
  PostScreen::Get().started = true;
  display.console_control = uefi::FindProtocol<EFI_CONSOLE_CONTROL_PROTOCOL>();
  engine::BuildLanguageList();
  post.quiet_boot_logo_shown = ReadLogoMode() != LogoMode::Text;
  if (Console()) FitGridAndConsole(!post.quiet_boot_logo_shown);

  engine::CallPostPasswordHook();

  const bool quiet = post.quiet_boot_logo_shown && display.graphics;
  if (quiet) ShowLogoScreen();
  if (Console()) {
    if (!quiet) ShowTextScreenAfresh();
    engine::CallHook(engine::HookId::HookPostScreenReady);
  }
  StartPostTimer();
}

void FinishPostScreenStart() {
  LoadBootHotKeys();
  if (PostDisplay::Get().graphics) LocateGraphicsOutput();
}

void StopPostTimer() { PostScreen::Get().timer = {}; }

void HideBootLogo() {
  Post::Get().quiet_boot_logo_shown = false;
  ClearGraphicsScreen();
  ClearBgrtDisplayedStatus();
}

void SwitchToTextPostScreen() {
  if (!Console()) return;
  PostStatus& status = Post::Get().status;
  const bool past_post = status == PostStatus::BootMenu || status == PostStatus::Booting;
  if (!past_post) status = PostStatus::TextScreen;
  SetConsoleScreenMode(EfiConsoleControlScreenText);
  FitGridAndConsole(true);
  ClearConsole();
  if (past_post) return ClearBgrtDisplayedStatus();

  // After the console's last clear, which would wipe it off a graphics console.
  PostMessages::Get().SetPostMessageTop(DrawTextScreenLogo());
  engine::CallHook(engine::HookId::HookTextPostScreenShown);
}

std::optional<gfx::Bitmap> SaveGraphicsScreen() {
  LocateGraphicsOutput();
  return Post::Get().quiet_boot_logo_shown ? CopyWholeScreen() : std::nullopt;
}

void RestoreGraphicsScreen(const std::optional<gfx::Bitmap>& copy) {
  if (copy) {
    SetConsoleScreenMode(EfiConsoleControlScreenGraphics);
    if (GetGraphicsResolution() != copy->GetSize()) SetClosestGraphicsMode(copy->GetSize());
    RestoreWholeScreen(*copy);
    ForgetConsoleContent();
  }
  const bool logo_screen = Post::Get().quiet_boot_logo_shown && PostDisplay::Get().graphics;
  if (Console() && !logo_screen) ShowTextScreenAfresh();
}

}  // namespace vorq::post
