#include "gui/widgets/element.h"

#include "gui/core/layer.h"

namespace vorq::gui {
namespace {

constexpr gfx::Point kDefaultInset{30, 30};
// The shadow's blur stays this far inside the view's edge.
constexpr int kShadowClearance = 2;
constexpr float kHalfPixel = 0.5F;

}  // namespace

struct CElement::Gestures {
  CDragTracker drag;
  CResizeTracker resize;
  CFlickScroller flick{DragMode::Both};
};

CElement::CElement(CView& parent) : CElement(parent, kDefaultInset, Decoration{}) {}

CElement::CElement(CView& parent, gfx::Point inset, const Decoration& decoration)
    : CViewHandler(parent),
      inset_(inset),
      decoration_(decoration),
      content_view_(GetView().AddChild()) {
  content_view_.SetClipChildren(true);
  content_view_.SetPosition(inset.x, inset.y);
  GetView().SetHasContent(true);
}

CElement::~CElement() = default;

CElement::Gestures& CElement::GetGestures() {
  if (!gestures_) {
    gestures_ = std::make_unique<Gestures>();
    gestures_->drag.Settings().target = &GetView();
    gestures_->resize.Settings().target = &GetView();
    gestures_->flick.Settings().target = &GetView();
  }
  return *gestures_;
}

CDragTracker& CElement::GetDragTracker() { return GetGestures().drag; }

CResizeTracker& CElement::GetResizeTracker() { return GetGestures().resize; }

CFlickScroller& CElement::GetFlickScroller() { return GetGestures().flick; }

void CElement::PaintDecoration(CLayer& layer) const {
  const CView& view = GetView();
  const gfx::RectF body =
      gfx::Rect{0, 0, view.GetWidth(), view.GetHeight()}.Inflated(-decoration_.inset);
  const auto draw = [&](const gfx::RectF& rect, gfx::Paint paint) {
    if (gfx::AlphaOf(paint.color) == 0) return;
    paint.anti_alias = true;
    layer.GetCanvas().DrawRoundRect(rect, static_cast<float>(decoration_.corner_radius), paint);
  };
  if (view.GetDrawShadow()) {
    draw(body, {.color = decoration_.shadow_color,
                .blur = {decoration_.inset - kShadowClearance, gfx::BlurStyle::Outer}});
  }
  if (view.GetDrawOutline()) {
    // Through the middle of the pixels around the body, or of its outermost ones without room.
    draw(body.Inflated(decoration_.inset > 0 ? kHalfPixel : -kHalfPixel),
         {.color = decoration_.outline_color, .style = gfx::PaintStyle::Stroke, .stroke_width = 1});
  }
  if (view.GetDrawBody()) draw(body, {.color = decoration_.body_color});
}

void CElement::OnPress(const PointerEvent& event) {
  if (drag_enabled_) {
    GetView().BringToFront();
    GetDragTracker().Begin();
  } else if (resize_enabled_) {
    GetResizeTracker().Begin();
  } else if (flick_enabled_) {
    GetFlickScroller().OnPress();
  } else {
    CViewHandler::OnPress(event);
  }
}

void CElement::OnRelease(const PointerEvent& event) {
  if (drag_enabled_) {
    GetDragTracker().End();
    CViewHandler::OnRelease(event);  // The container learns of the drop.
  } else if (resize_enabled_) {
    GetResizeTracker().End();
  } else if (flick_enabled_) {
    GetFlickScroller().OnRelease();
  } else {
    CViewHandler::OnRelease(event);
  }
}

void CElement::OnWidthChanged() { content_view_.SetWidth(GetView().GetWidth() - 2 * inset_.x); }

void CElement::OnHeightChanged() { content_view_.SetHeight(GetView().GetHeight() - 2 * inset_.y); }

}  // namespace vorq::gui
