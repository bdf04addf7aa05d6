#pragma once

#include "base/bytes.h"
#include "gui/widgets/widget.h"

namespace vorq {
struct OnScreenKeyboardProtocol;
}

namespace vorq::gui {

// A rectangle that the keyboard driver gave, cut down to numbers that no screen exceeds.
gfx::Rect ToScreenRect(size_t x, size_t y, size_t width, size_t height);

// The frame around the on-screen keyboard's picture. Dragging the frame moves the keyboard.
class CKeyboardPanel final : public CWidget {
 public:
  CKeyboardPanel(CView& parent, OnScreenKeyboardProtocol& keyboard);

  // The view that shows the picture.
  CView* GetContent() override { return &body_; }
  // Where the driver says that its keyboard is.
  gfx::Rect GetKeyboardArea() const;

  // Fits the panel around the keyboard and shows the given picture, or one fetched from the driver.
  void Layout(ByteView colors);
  void FetchAndLayout();

  void OnPress(const PointerEvent& event) override;
  void OnRelease(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  void OnMovedX() override;
  void OnMovedY() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  static constexpr int kInitialTitleHeight = 15;

  OnScreenKeyboardProtocol& keyboard_;
  CView& body_;
  int title_height_ = kInitialTitleHeight;
  bool over_frame_ = false;
};

}  // namespace vorq::gui
