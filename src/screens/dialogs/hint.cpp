#include "screens/dialogs/hint.h"

#include "engine/hii_strings.h"
#include "gui/core/application.h"
#include "gui/core/hint_box.h"
#include "gui/core/screen_root.h"
#include "gui/core/toolkit.h"
#include "gui/core/view.h"

namespace vorq::screens {
namespace {

constexpr gfx::Size kHintSize{115, 25};
constexpr int kBelowPointer = 32;
constexpr int kEdgeClearance = 10;

}  // namespace

void ShowHint(StringId text, HintAtEdge at_edge) {
  const gfx::Size size{gui::ScaledX(kHintSize.width), gui::ScaledY(kHintSize.height)};
  gfx::Point place = gui::GetApplication().GetPointerPosition();
  place.y += kBelowPointer;
  if (place.x + size.width >= gui::ScreenWidth() || place.y + size.height >= gui::ScreenHeight()) {
    if (at_edge == HintAtEdge::LeaveOut) return;
    place.x = gui::ScreenWidth() - size.width - kEdgeClearance;
  }
  gui::CHintBox& box = gui::GetScreenRoot().GetHintBox();
  gui::CView& view = box.GetView();
  view.SetPosition(place.x, place.y);
  view.SetSize(size.width, size.height);
  view.SetVisible(true);
  box.SetText(engine::GetOwnString(text));
  view.BringToFront();
}

void HideHint() { gui::GetScreenRoot().GetHintBox().Hide(); }

std::function<void(bool)> HintOnHover(StringId text, HintAtEdge at_edge) {
  return [=](bool entered) { entered ? ShowHint(text, at_edge) : HideHint(); };
}

}  // namespace vorq::screens
