#include "gui/core/toolkit.h"

#include <algorithm>

#include "gui/core/animation.h"
#include "gui/core/application.h"
#include "gui/core/display.h"
#include "gui/core/focus_manager.h"
#include "gui/core/keyboard_glue.h"
#include "gui/core/paint_manager.h"
#include "gui/core/pointer_dispatcher.h"
#include "gui/core/screen_root.h"
#include "gui/core/time_base.h"
#include "gui/core/timers.h"
#include "gui/core/view_listener.h"
#include "gui/resources/fonts.h"

namespace vorq::gui {

struct Toolkit::Parts {
  Parts(ToolkitHost& toolkit_host, KeyTranslator translate, EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics,
        PointerDeviceProtocol* pointer, uefi::Hardware& hardware)
      : host(toolkit_host),
        display(graphics),
        application(translate, focus, pointer, display.GetSize()),
        time_base(hardware) {}

  ToolkitHost& host;
  CDisplay display;
  CFocusManager focus;
  CApplication application;
  UiFontTable fonts;
  TimeBase time_base;
  CTimerRegistry timers{time_base.NowMilliseconds()};
  CAnimationManager animations;
  CViewListenerList listeners;
  CPointerDispatcher dispatcher{focus};
  RefPtr<CView> root = MakeRef<CView>();
  CPaintManager paint_manager{display, *root};
  CScreenRoot* screen_root = nullptr;
  std::optional<KeyboardGlue> keyboard_glue{std::in_place};
  bool transition_idle = true;
};

namespace {

Toolkit::Parts& CurrentParts() { return Toolkit::Get().GetParts(); }

}  // namespace

Toolkit::Toolkit(ToolkitHost& host, KeyTranslator translate, EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics,
                 PointerDeviceProtocol* pointer, uefi::Hardware& hardware)
    : parts_(std::make_unique<Parts>(host, translate, graphics, pointer, hardware)) {
  parts_->root->SetSize(ScreenWidth(), ScreenHeight());
  parts_->screen_root = &Create<CScreenRoot>(*parts_->root);
  parts_->dispatcher.PushRoot(parts_->screen_root->GetView());
}

// The views go while the rest is still there for their handlers' destructors.
Toolkit::~Toolkit() {
  parts_->keyboard_glue.reset();
  CView& root = *parts_->root;
  while (CView* child = root.GetFirstChild()) root.RemoveChild(*child);
}

ToolkitHost& GetHost() { return CurrentParts().host; }
CApplication& GetApplication() { return CurrentParts().application; }
CDisplay& GetDisplay() { return CurrentParts().display; }
CPaintManager& GetPaintManager() { return CurrentParts().paint_manager; }
CScreenRoot& GetScreenRoot() { return *CurrentParts().screen_root; }
CPointerDispatcher& GetPointerDispatcher() { return CurrentParts().dispatcher; }
CFocusManager& GetFocusManager() { return CurrentParts().focus; }
CTimerRegistry& GetTimerRegistry() { return CurrentParts().timers; }
CAnimationManager& GetAnimationManager() { return CurrentParts().animations; }
CViewListenerList& GetViewListenerList() { return CurrentParts().listeners; }
const TimeBase& GetTimeBase() { return CurrentParts().time_base; }

int ScreenWidth() { return GetDisplay().GetSize().width; }
int ScreenHeight() { return GetDisplay().GetSize().height; }
float ScaleX() { return static_cast<float>(ScreenWidth()) / kDesignWidth; }
float ScaleY() { return static_cast<float>(ScreenHeight()) / kDesignHeight; }
int ScaledX(int length) { return static_cast<int>(static_cast<float>(length) * ScaleX()); }
int ScaledY(int length) { return static_cast<int>(static_cast<float>(length) * ScaleY()); }
int ScaledType(int size) {
  return static_cast<int>(static_cast<float>(size) * std::min(ScaleX(), ScaleY()));
}

bool IsTransitionIdle() { return CurrentParts().transition_idle; }
void SetTransitionIdle(bool idle) { CurrentParts().transition_idle = idle; }

}  // namespace vorq::gui
