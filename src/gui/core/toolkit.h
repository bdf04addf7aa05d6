// The owner of one graphical session's toolkit, and the ways to reach its parts.
#pragma once

#include <memory>

#include "base/instance.h"
#include "gui/core/toolkit_host.h"

struct EFI_GRAPHICS_OUTPUT_PROTOCOL;

namespace vorq {
struct PointerDeviceProtocol;
}

namespace vorq::uefi {
class Hardware;
}

namespace vorq::gui {

class CAnimationManager;
class CApplication;
class CDisplay;
class CFocusManager;
class CPaintManager;
class CPointerDispatcher;
class CScreenRoot;
class CTimerRegistry;
class CViewListenerList;
class TimeBase;

// Screens are designed for this size and scaled to the real one.
inline constexpr int kDesignWidth = 1024;
inline constexpr int kDesignHeight = 768;

// Everything that the toolkit has, apart from the image cache, begins and ends with this object.
class Toolkit : public Instance<Toolkit> {
 public:
  // Takes the screen in its present mode, starts the pointer (which may be null), loads the fonts
  // and builds the screen root. Pages then go under GetScreenRoot().GetView(). The clock reads the
  // time stamp of `hardware`.
  Toolkit(ToolkitHost& host, KeyTranslator translate, EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics,
          PointerDeviceProtocol* pointer, uefi::Hardware& hardware);
  // Destroys the view tree and releases the pointer. The picture stays on the screen.
  ~Toolkit();

  struct Parts;
  Parts& GetParts() { return *parts_; }

  // This toolkit's own parts, for a caller that holds the toolkit. Code that is not handed one
  // reaches the same parts of the running toolkit through the free functions below.
  CApplication& application();
  CFocusManager& focus();
  CScreenRoot& screen_root();
  CPaintManager& paint_manager();
  const TimeBase& time_base() const;

 private:
  std::unique_ptr<Parts> parts_;
};

ToolkitHost& GetHost();
CApplication& GetApplication();
CDisplay& GetDisplay();
CPaintManager& GetPaintManager();
CScreenRoot& GetScreenRoot();
CPointerDispatcher& GetPointerDispatcher();
CFocusManager& GetFocusManager();
CTimerRegistry& GetTimerRegistry();
CAnimationManager& GetAnimationManager();
CViewListenerList& GetViewListenerList();
const TimeBase& GetTimeBase();

int ScreenWidth();
int ScreenHeight();
// The screen's size over the design size.
float ScaleX();
float ScaleY();
// A design length on this screen, truncated.
int ScaledX(int length);
int ScaledY(int length);
// A design font size on this screen. Type follows the smaller factor, so that a text that fits its
// box on the design screen fits it on any other, whichever way the box has grown more.
int ScaledType(int size);

// False during a page transition and while a pop-up list is open; periodic refreshes wait for it.
bool IsTransitionIdle();
void SetTransitionIdle(bool idle);

}  // namespace vorq::gui
