#include "gui/widgets/containers/scroll_view.h"

#include <algorithm>

#include "gui/core/layer.h"

namespace vorq::gui {
namespace {

constexpr int kThumbWidth = 3;
constexpr int kFallbackThumbLength = 10;

}  // namespace

CScrollView::CScrollView(CView& owner, Axis orientation)
    : CViewHandler(owner),
      orientation_(orientation),
      scroller_(orientation == Axis::Vertical ? DragMode::Vertical : DragMode::Both) {
  CView& viewport = GetView();
  viewport.SetClipChildren(true);
  viewport.SetHitTarget(true);
  viewport.SetHasContent(true);
  if (orientation == Axis::Vertical) {
    // Every move of the content lays the viewport out, which this mask hears of as well.
    viewport.AddListener(ViewEvent::YChanged, [&viewport] { viewport.Invalidate(); });
  }
}

void CScrollView::SetContent(CView& content) {
  content_ = &content;
  scroller_.Settings().target = &content;
  UpdateLimits();
  content.AddListener(ViewEvent::SizeChanged, [self = WeakPtr(this)] {
    if (self) self->UpdateLimits();
  });
}

void CScrollView::UpdateLimits() {
  if (!content_) return;
  DragSettings& settings = scroller_.Settings();
  settings.x = {.min = GetView().GetWidth() - content_->GetWidth(), .max = 0};
  settings.y = {.min = GetView().GetHeight() - content_->GetHeight(), .max = 0};
}

std::optional<gfx::Rect> CScrollView::GetThumb() const {
  const int track = GetView().GetHeight();
  if (orientation_ != Axis::Vertical || !content_ || track <= 0) return std::nullopt;
  const int total = content_->GetHeight();
  if (total <= track) return std::nullopt;

  const auto on_track = [&](int64_t length) { return static_cast<int>(length * track / total); };
  int length = track - on_track(total - track);
  if (length == 0) length = kFallbackThumbLength;
  const int top = std::min(-on_track(content_->GetY()), track - length);
  return gfx::Rect::FromSize(GetView().GetWidth() - kThumbInset, top, kThumbWidth, length);
}

void CScrollView::Paint(CLayer& layer) {
  if (const std::optional<gfx::Rect> thumb = GetThumb()) {
    layer.GetCanvas(*thumb).DrawRect(*thumb, {.color = gfx::kWhite});
  }
}

void CScrollView::OnPress(const PointerEvent& /*event*/) {
  // The event's own position may be relative to a row. The thumb's grip includes its right and
  // bottom edges, and not the other two.
  const std::optional<gfx::Rect> thumb = GetThumb();
  scroller_.Settings().thumb_drag =
      thumb && thumb->Translated(GetView().GetAbsoluteX() + 1, GetView().GetAbsoluteY() + 1)
                   .Contains(GetApplication().GetPointerPosition());
  scroller_.OnPress();
}

void CScrollView::OnRelease(const PointerEvent& event) {
  scroller_.OnRelease();
  CViewHandler::OnRelease(event);
}

void CScrollView::OnNotification(NotifyCode code) {
  switch (code) {
    case NotifyCode::CollapseAll:
    case NotifyCode::ExpandAll:
    case NotifyCode::HoverOn:
    case NotifyCode::HoverOff:
    case NotifyCode::RepaintRequest: return;
    default: GetView().PostNotification(code);
  }
}

}  // namespace vorq::gui
