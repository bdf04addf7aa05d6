// The toolkit by itself on real firmware: a line of text that shows what is typed.
#include "gui/core/application.h"
#include "gui/core/display.h"
#include "gui/core/focus_manager.h"
#include "gui/core/keyboard_glue.h"
#include "gui/core/screen_root.h"
#include "gui/core/text_element.h"
#include "gui/core/toolkit.h"
#include "gui/core/toolkit_host.h"
#include "gui/resources/image_cache.h"
#include "reference_board/common/log.h"
#include "uefi/hardware.h"
#include "uefi/image_main.h"
#include "uefi/protocol.h"

namespace vorq::gui {
namespace {

// The toolkit needs a host, but there are no pages here to show or refresh, so each request is
// passed over.
struct NoScreens final : ToolkitHost {
  void ShowPendingPage() override {}
  void ProcessPackageNotifications() override {}
  void ShowInvalidInputRange(Item* /*item*/) override {}
  void SetInputForwardState(uint64_t /*bits*/) override {}
  void RefreshPageStateImage() override {}
};

struct Echo final : CTextElement {
  using CTextElement::CTextElement;

  bool OnKeyEvent(const KeyEvent& event) override {
    // Each character goes on the end of the line and the whole line is logged: after "Your name is
    // ", typing A logs "Your name is A".
    SetText(GetText() + event.record.character);
    board::Log(u"text: %s", GetText());
    return true;
  }
};

EFI_STATUS RunSession() {
  auto& graphics = *TRY(uefi::LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>());
  // The mode is set before the toolkit is given the display.
  SetGopMode1024(graphics);
  NoScreens host;
  CImageCache images;
  // No key gets an action of its own; each is reported as Other.
  const auto no_meaning = [](const KeyCodeRecord& /*key*/) { return KeyAction::Other; };
  // The host and the image cache are declared first, so they outlive the toolkit.
  const Toolkit toolkit(host, no_meaning, graphics, uefi::FindProtocol<PointerDeviceProtocol>(),
                        uefi::Hardware::Get());
  for (const char* name : {"file://sound.png", "file://damaged.png"}) {
    const gfx::Bitmap* picture = images.GetByFileName(name);
    // A picture that cannot be had is logged as 0, and the session goes on.
    board::Log(u"%a: %x", name, picture != nullptr ? picture->At(0, 0) : 0);
  }

  Echo& echo = Create<Echo>(GetScreenRoot().GetView());
  echo.GetView().SetSize(ScreenWidth(), ScreenHeight() / 2);
  echo.GetView().SetForegroundColor(gfx::kWhite);
  echo.SetText(u"Your name is ");
  // Makes the line the default receiver of keys, so typing reaches it without a click.
  GetFocusManager().SetDefaultKeyView(&echo.GetView());
  TRY(ToggleKeyboardPanel());
  GetApplication().Run();
  return EFI_SUCCESS;
}

}  // namespace
}  // namespace vorq::gui

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) { return vorq::gui::RunSession(); }
