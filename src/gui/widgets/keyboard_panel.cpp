#include "gui/widgets/keyboard_panel.h"

#include <algorithm>

#include "base/buffer.h"
#include "contracts/on_screen_keyboard.h"
#include "gfx/bitmap.h"

namespace vorq::gui {
namespace {

constexpr gfx::Color kFrameColor = 0xFFF08040;
constexpr gfx::Color kBodyColor = 0xFFEFEFEF;
constexpr int kFrameWidth = 2;
constexpr int kTitlesPerKeyboardHeight = 5;

int KeepOnScreen(int start, int length, int screen_length) {
  return std::max(std::min(start, screen_length - length), 0);
}

}  // namespace

gfx::Rect ToScreenRect(size_t x, size_t y, size_t width, size_t height) {
  const auto limit = [](size_t value) {
    return static_cast<int>(std::min<size_t>(value, gfx::Bitmap::kMaxSide));
  };
  return gfx::Rect::FromSize(limit(x), limit(y), limit(width), limit(height));
}

CKeyboardPanel::CKeyboardPanel(CView& parent, OnScreenKeyboardProtocol& keyboard)
    : CWidget(parent), keyboard_(keyboard), body_(GetContentView().AddChild()) {
  GetView().SetBackgroundColor(kFrameColor);
  body_.SetBackgroundColor(kBodyColor);
  for (CView* view : {&GetView(), &body_}) {
    view->SetFocusable(true);
    view->SetHitTarget(true);
  }
}

gfx::Rect CKeyboardPanel::GetKeyboardArea() const {
  uint32_t left = 0;
  uint32_t top = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  keyboard_.GetPosition(&keyboard_, 0, &top, &left);
  keyboard_.GetSize(&keyboard_, &width, &height);
  return ToScreenRect(left, top, width, height);
}

void CKeyboardPanel::Layout(ByteView colors) {
  const gfx::Rect area = GetKeyboardArea();
  if (area.Height() != 0) title_height_ = area.Height() / kTitlesPerKeyboardHeight;
  const int side = GetInsetX() + kFrameWidth;
  const gfx::Rect frame{area.left - side, area.top - GetInsetY() - title_height_, area.right + side,
                        area.bottom + GetInsetY() + kFrameWidth};
  CView& view = GetView();
  if (view.GetBounds() != frame) {
    view.SetPosition(frame.left, frame.top);
    view.SetSize(frame.Width(), frame.Height());
  }
  body_.SetDrawBackgroundImage(true);
  body_.SetBackgroundPixels(colors, OnScreenKeyboardProtocol::kGuid);
}

void CKeyboardPanel::FetchAndLayout() {
  const gfx::Rect area = GetKeyboardArea();
  Result<Buffer> buffer = Buffer::Allocate(static_cast<size_t>(area.Width()) *
                                           static_cast<size_t>(area.Height()) * sizeof(gfx::Color));
  if (!buffer) return;
  auto* pixels = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(buffer->data());
  keyboard_.GetImage(&keyboard_, &pixels);
  Layout(pixels != nullptr ? ViewOf(pixels, buffer->size()) : ByteView());
}

void CKeyboardPanel::OnPress(const PointerEvent& event) {
  SetDragEnabled(over_frame_);
  CElement::OnPress(event);
}

void CKeyboardPanel::OnRelease(const PointerEvent& event) {
  CElement::OnRelease(event);
  CView& view = GetView();
  view.SetPosition(KeepOnScreen(view.GetAbsoluteX(), view.GetWidth(), ScreenWidth()),
                   KeepOnScreen(view.GetAbsoluteY(), view.GetHeight(), ScreenHeight()));
  over_frame_ = false;
  SetDragEnabled(false);
  keyboard_.SetPosition(&keyboard_, 0, static_cast<uint32_t>(body_.GetAbsoluteY()),
                        static_cast<uint32_t>(body_.GetAbsoluteX()));
}

void CKeyboardPanel::OnPointerEnter(const PointerEvent& event) {
  over_frame_ = event.hit == &GetView();
}

void CKeyboardPanel::OnPointerLeave(const PointerEvent& event) {
  over_frame_ = event.hit != &GetView();
}

void CKeyboardPanel::OnMovedX() { body_.SetX(GetContentView().GetX() + kFrameWidth); }

void CKeyboardPanel::OnMovedY() { body_.SetY(GetContentView().GetY() + title_height_); }

void CKeyboardPanel::OnWidthChanged() {
  CWidget::OnWidthChanged();
  body_.SetWidth(GetContentView().GetWidth() - 2 * kFrameWidth);
}

void CKeyboardPanel::OnHeightChanged() {
  CWidget::OnHeightChanged();
  body_.SetHeight(GetContentView().GetHeight() - title_height_ - kFrameWidth);
}

}  // namespace vorq::gui
