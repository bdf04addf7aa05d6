#include "post/screen/post_screen.h"

#include "engine/engine.h"
#include "engine/hii_context.h"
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
void FitGridAndConsole(TextScreen& screen, bool may_switch_mode) {
  const GridSize console = QueryConsoleSize().value_or(kFallbackGrid);
  const GridSize grid = screen.grid;
  screen.SetTextGrid({std::min(grid.columns, console.columns), std::min(grid.rows, console.rows)});
  if (may_switch_mode && console.columns > grid.columns && console.rows > grid.rows) {
    screen.SetConsoleModeForGrid();
  }
}

void ShowLogoScreen(Post& post) {
  post.status = PostStatus::QuietBootLogo;
  post.display().SetConsoleScreenMode(EfiConsoleControlScreenGraphics);
  engine::CallHook(engine::HookId::HookShowPostLogo);
  post.progress_bar().MakeDrawable();
  if (post.progress_bar().IsActive()) AdvancePostProgressBar(post);
}

void ShowTextScreenAfresh(Post& post) {
  post.display().ClearGraphicsScreen();
  post.bgrt().ClearBgrtDisplayedStatus();
  SwitchToTextPostScreen(post);
}

// Draws it at the corner of the grid, which is centred on the screen. Returns the rows it covers.
int DrawTextScreenLogo(Post& post) {
  const auto screen = post.display().GetGraphicsResolution();
  if (!screen) return 0;
  post.bgrt().ClearBgrtDisplayedStatus();
  const auto file = uefi::ReadRawSectionFromFv(kTextScreenLogoFile);
  if (!file) return 0;
  const gfx::Point corner = {
      (screen->width - post.text_screen().grid.columns * kCellPixels.width) / 2,
      (screen->height - post.text_screen().grid.rows * kCellPixels.height) / 2};
  const auto logo =
      DrawPostImage(post.display(), *file, {Placement::LeftTop, corner}, ImageFit::AsIs);
  return logo ? (logo->size.height + kCellPixels.height - 1) / kCellPixels.height : 0;
}

void StartPostTimer(PostScreen& screen) {
  uefi::Event& timer = screen.timer;
  if (timer) return;
  timer = uefi::CreateTimerEvent(TimerPeriodic, kKeyPollPeriod, engine::CallPollPostKeysHook)
              .ValueOr({});
  if (timer) timer.Signal();
}

}  // namespace

void InitPostTextState(Post& post) {
  post.messages().ResetCursor(0);
  HandleOsIndications();
}

void StartPostScreen(Post& post) {
  PostDisplay& display = post.display();
  post.screen().started = true;
  display.console_control = uefi::FindProtocol<EFI_CONSOLE_CONTROL_PROTOCOL>();
  post.engine().hii().languages.BuildLanguageList();
  post.quiet_boot_logo_shown = ReadLogoMode(post.cache()) != LogoMode::Text;
  if (Console()) FitGridAndConsole(post.text_screen(), !post.quiet_boot_logo_shown);

  engine::CallPostPasswordHook();

  const bool quiet = post.quiet_boot_logo_shown && display.graphics;
  if (quiet) ShowLogoScreen(post);
  if (Console()) {
    if (!quiet) ShowTextScreenAfresh(post);
    engine::CallHook(engine::HookId::HookPostScreenReady);
  }
  StartPostTimer(post.screen());
}

void FinishPostScreenStart(Post& post) {
  LoadBootHotKeys(post.hot_keys());
  if (post.display().graphics) post.display().LocateGraphicsOutput();
}

void StopPostTimer(Post& post) { post.screen().timer = {}; }

void HideBootLogo(Post& post) {
  post.quiet_boot_logo_shown = false;
  post.display().ClearGraphicsScreen();
  post.bgrt().ClearBgrtDisplayedStatus();
}

void ClearToTextScreen(Post& post) {
  if (post.quiet_boot_logo_shown) HideBootLogo(post);
  post.display().SetConsoleScreenMode(EfiConsoleControlScreenText);
  post.text_screen().SetConsoleModeForGrid();
  post.text_screen().ResetTextScreen();
}

void SwitchToTextPostScreen(Post& post) {
  if (!Console()) return;
  PostStatus& status = post.status;
  const bool past_post = status == PostStatus::BootMenu || status == PostStatus::Booting;
  if (!past_post) status = PostStatus::TextScreen;
  post.display().SetConsoleScreenMode(EfiConsoleControlScreenText);
  FitGridAndConsole(post.text_screen(), true);
  post.text_screen().ClearConsole();
  if (past_post) return post.bgrt().ClearBgrtDisplayedStatus();

  // After the console's last clear, which would wipe it off a graphics console.
  post.messages().SetPostMessageTop(DrawTextScreenLogo(post));
  engine::CallHook(engine::HookId::HookTextPostScreenShown);
}

std::optional<gfx::Bitmap> SaveGraphicsScreen(Post& post) {
  post.display().LocateGraphicsOutput();
  return post.quiet_boot_logo_shown ? post.display().CopyWholeScreen() : std::nullopt;
}

void RestoreGraphicsScreen(Post& post, const std::optional<gfx::Bitmap>& copy) {
  PostDisplay& display = post.display();
  if (copy) {
    display.SetConsoleScreenMode(EfiConsoleControlScreenGraphics);
    if (display.GetGraphicsResolution() != copy->GetSize()) {
      display.SetClosestGraphicsMode(copy->GetSize());
    }
    display.RestoreWholeScreen(*copy);
    post.text_screen().ForgetConsoleContent();
  }
  const bool logo_screen = post.quiet_boot_logo_shown && display.graphics;
  if (Console() && !logo_screen) ShowTextScreenAfresh(post);
}

}  // namespace vorq::post
