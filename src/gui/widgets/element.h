#pragma once

#include <memory>

#include "gfx/color.h"
#include "gui/core/gestures.h"
#include "gui/core/view_handler.h"

namespace vorq::gui {

// A handler with a decoration (shadow, outline, body), an inner view that clips its children, and
// gestures that move or resize it.
class CElement : public CViewHandler {
 public:
  struct Decoration {
    gfx::Color body_color = 0x80FFFFFF;
    gfx::Color outline_color = 0xFF404040;
    gfx::Color shadow_color = gfx::kBlack;
    int corner_radius = 5;
    int inset = 10;  // From every edge of the view.
  };

  explicit CElement(CView& parent);
  ~CElement() override;

  CElement* AsElement() override { return this; }
  CView& GetContentView() const { return content_view_; }
  // The content view is the element's view less these on every side.
  int GetInsetX() const { return inset_.x; }
  int GetInsetY() const { return inset_.y; }

  // A press goes to the first gesture that is enabled, in this order, or else to the parent.
  bool IsDragEnabled() const { return drag_enabled_; }
  bool IsResizeEnabled() const { return resize_enabled_; }
  bool IsFlickEnabled() const { return flick_enabled_; }
  void SetDragEnabled(bool enabled) { drag_enabled_ = enabled; }
  void SetResizeEnabled(bool enabled) { resize_enabled_ = enabled; }
  void SetFlickEnabled(bool enabled) { flick_enabled_ = enabled; }
  // Each starts out with the element's view as its target, along both axes and without bounds.
  CDragTracker& GetDragTracker();
  CResizeTracker& GetResizeTracker();
  CFlickScroller& GetFlickScroller();
  DragSettings GetDragSettings() { return GetDragTracker().Settings(); }

  void Paint(CLayer& layer) override { PaintDecoration(layer); }
  void OnPress(const PointerEvent& event) override;
  void OnRelease(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  CElement(CView& parent, gfx::Point inset, const Decoration& decoration);

  void PaintDecoration(CLayer& layer) const;
  // A change shows after the view has been invalidated.
  Decoration& GetDecoration() { return decoration_; }
  const Decoration& GetDecoration() const { return decoration_; }

 private:
  struct Gestures;

  Gestures& GetGestures();

  gfx::Point inset_;
  Decoration decoration_;
  CView& content_view_;
  std::unique_ptr<Gestures> gestures_;  // Made on first use: few elements need them.
  bool drag_enabled_ = false;
  bool resize_enabled_ = false;
  bool flick_enabled_ = false;
};

}  // namespace vorq::gui
