#pragma once

#include <optional>

#include "gui/core/gestures.h"
#include "gui/core/view_handler.h"
#include "gui/widgets/widget.h"

namespace vorq::gui {

// A viewport in which one larger view is dragged and flung. A vertical one moves it up and down
// only, and shows a thumb; a horizontal one moves it along both axes.
class CScrollView final : public CViewHandler {
 public:
  static constexpr int kThumbInset = 10;  // From the right edge to the thumb's left one.

  CScrollView(CView& owner, Axis orientation);

  // Once, with a child of the viewport.
  void SetContent(CView& content);
  void StopGlide() { scroller_.StopGlide(); }
  // In the viewport's coordinates; nothing while there is nothing to scroll.
  std::optional<gfx::Rect> GetThumb() const;

  void Paint(CLayer& layer) override;
  void OnPress(const PointerEvent& event) override;
  void OnRelease(const PointerEvent& event) override;
  void OnWidthChanged() override { UpdateLimits(); }
  void OnHeightChanged() override { UpdateLimits(); }
  // Passes on what concerns the focus and the order of children.
  void OnNotification(NotifyCode code) override;

 private:
  void UpdateLimits();

  Axis orientation_;
  CFlickScroller scroller_;
  WeakPtr<CView> content_;
};

}  // namespace vorq::gui
