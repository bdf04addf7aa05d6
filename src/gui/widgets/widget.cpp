#include "gui/widgets/widget.h"

#include "gui/core/application.h"
#include "gui/core/screen_root.h"

namespace vorq::gui {
namespace {

constexpr CElement::Decoration kWidgetDecoration{
    .body_color = 0, .outline_color = 0, .corner_radius = 0, .inset = 3};
constexpr uint32_t kScrollMilliseconds = 100;

struct NavigationKey {
  KeyAction action;
  NotifyCode code;
};

constexpr NavigationKey kNavigationKeys[] = {
    {KeyAction::Left, NotifyCode::MoveLeft}, {KeyAction::Right, NotifyCode::MoveRight},
    {KeyAction::Up, NotifyCode::MoveUp},     {KeyAction::Down, NotifyCode::MoveDown},
    {KeyAction::PageUp, NotifyCode::PageUp}, {KeyAction::PageDown, NotifyCode::PageDown},
    {KeyAction::Tab, NotifyCode::TabNext},   {KeyAction::Home, NotifyCode::MoveHome},
    {KeyAction::End, NotifyCode::MoveEnd},
};

struct FlagAttribute {
  AttrTag tag;
  void (CView::*set)(bool);
};

constexpr FlagAttribute kFlagAttributes[] = {
    {AttrTag::AutoHeight, &CView::SetAutoHeight},
    {AttrTag::AutoWidth, &CView::SetAutoWidth},
    {AttrTag::AutoSize, &CView::SetAutoSize},
    {AttrTag::Focusable, &CView::SetFocusable},
    {AttrTag::TrackSelection, &CView::SetTrackSelection},
    {AttrTag::DrawBody, &CView::SetDrawBody},
    {AttrTag::DrawOutline, &CView::SetDrawOutline},
    {AttrTag::DrawShadow, &CView::SetDrawShadow},
    {AttrTag::ForwardKeysToNext, &CView::SetForwardKeysToNext},
};

// Tags before the first parameter wrap round to a large index.
size_t ParameterIndex(AttrTag tag) {
  return static_cast<size_t>(tag) - static_cast<size_t>(AttrTag::Orientation);
}

// Where `content` has to go.
gfx::Point ScrollTarget(const CView& content, const CView& child, const CView& viewport, int margin,
                        Axis axis, Edge edge) {
  const gfx::Rect inner = child.GetBounds();
  const gfx::Rect outer = viewport.GetBounds().Inflated(-margin);
  gfx::Point target{content.GetX(), content.GetY()};
  if (axis == Axis::Vertical) {
    target.y += edge == Edge::Leading ? outer.top - inner.top : outer.bottom - inner.bottom;
  } else {
    target.x += edge == Edge::Leading ? outer.left - inner.left : outer.right - inner.right;
  }
  return target;
}

}  // namespace

CWidget::CWidget(CView& parent)
    : CElement(parent, {}, kWidgetDecoration),
      scroll_animation_(*this, kScrollMilliseconds, EaseInCubic, kScrollAnimationId) {
  CView& view = GetView();
  view.SetHitTarget(true);
  view.SetDrawBody(false);
  view.SetDrawOutline(false);
}

void CWidget::ApplyAttributes(AttrList attributes) {
  looks_.ClearImageFiles();
  font_file_.reset();
  for (const AttrRecord& record : attributes) {
    ApplyViewAttribute(record);
    StoreAttribute(record);
  }
}

void CWidget::ApplyViewAttribute(const AttrRecord& record) {
  CView& view = GetView();
  switch (record.Tag()) {
    case AttrTag::X: return view.SetX(record.Int());
    case AttrTag::Y: return view.SetY(record.Int());
    case AttrTag::Width: return view.SetWidth(record.Int());
    case AttrTag::Height: return view.SetHeight(record.Int());
    case AttrTag::ForegroundColor: return view.SetForegroundColor(record.Color());
    case AttrTag::BackgroundColor: return view.SetBackgroundColor(record.Color());
    case AttrTag::Alpha: return view.SetAlpha(record.Byte());
    case AttrTag::InsetX:  // Moves the content view, but does not make it narrower.
      view.SetMarginX(record.Int());
      GetContentView().SetMarginX(record.Int());
      return GetContentView().SetX(record.Int());
    case AttrTag::InsetY:
      view.SetMarginY(record.Int());
      GetContentView().SetMarginY(record.Int());
      return GetContentView().SetY(record.Int());
    default:
      for (const FlagAttribute& flag : kFlagAttributes) {
        if (flag.tag == record.Tag()) (view.*flag.set)(record.Flag());
      }
  }
}

void CWidget::StoreAttribute(const AttrRecord& record) {
  if (record.Tag() == AttrTag::FontFile) {
    font_file_ = record.Guid();
  } else if (record.Tag() == AttrTag::FontSize) {
    font_size_ = record.Int();
  } else if (const size_t index = ParameterIndex(record.Tag()); index < parameters_.size()) {
    parameters_[index] = record.Int();
  } else if (const std::optional<ImageRef> image = looks_.Apply(record)) {
    GetView().SetBackgroundImage(*image);
  }
}

int CWidget::GetParameter(AttrTag tag) const {
  const size_t index = ParameterIndex(tag);
  return index < parameters_.size() ? parameters_[index] : 0;
}

void CWidget::SetEngineCallback(EngineCallback callback, ReportTo report_to) {
  callback_ = std::move(callback);
  report_to_ = report_to;
}

void CWidget::SetState(WidgetState state) {
  state_ = state;
  GetView().SetVisible(state != WidgetState::Hidden);
  GetView().SetEnabled(state == WidgetState::Normal);
}

void CWidget::RegisterFocus() {
  if (GetView().IsFocusable()) GetApplication().SetFocusable(GetView(), IsInteractive());
}

Look CWidget::GetLook() const {
  if (state_ == WidgetState::Disabled) return Look::Disabled;
  if (hovered_) return focused_ ? Look::HoverFocused : Look::Hover;
  if (focused_) return Look::Focused;
  return selected_ ? Look::Selected : Look::Normal;
}

void CWidget::RefreshLook() {
  const Look look = GetLook();
  const LookStyle& style = looks_[look == Look::Selected ? Look::Normal : look];
  const auto update = [this](gfx::Color& color, gfx::Color wanted) {
    if (wanted != 0 && std::exchange(color, wanted) != wanted) GetView().Invalidate();
  };
  update(GetDecoration().outline_color, style.outline);
  update(GetDecoration().body_color, style.body);
}

void CWidget::OnPointerEnter(const PointerEvent& /*event*/) {
  if (std::exchange(hovered_, true)) return;
  GetView().PostNotification(NotifyCode::HoverOn);
  if (CanReport()) GetScreenRoot().SetCursorShape(CursorShape::Hand);
}

void CWidget::OnPointerLeave(const PointerEvent& /*event*/) {
  hovered_ = false;
  GetView().PostNotification(NotifyCode::HoverOff);
  if (CanReport()) GetScreenRoot().SetCursorShape(CursorShape::Arrow);
}

bool CWidget::OnKey(KeyAction action) {
  for (const NavigationKey& key : kNavigationKeys) {
    if (key.action != action) continue;
    GetView().PostNotification(key.code);
    return true;
  }
  return false;
}

void CWidget::OnFocusGained() {
  focused_ = true;
  GetFocusManager().SetLastFocusedView(&GetView());
  GetView().PostNotification(NotifyCode::FocusGained);
}

void CWidget::OnFocusLost() {
  focused_ = false;
  GetView().PostNotification(NotifyCode::FocusLost);
}

void CWidget::OnNotification(NotifyCode code) {
  if (code == NotifyCode::ScrollToFocus || code == NotifyCode::FocusGained ||
      code == NotifyCode::FocusLost) {
    GetView().PostNotification(code);
  }
}

void CWidget::OnSelectionChanged() { selected_ = GetView().IsSelected(); }

bool CWidget::CanReport() const {
  return HasEngineCallback() && HasItem() && GetView().IsFocusable();
}

bool CWidget::Report(ItemAction action, Value parameter) {
  return CanReport() && ReportUnchecked(action, std::move(parameter));
}

bool CWidget::ReportUnchecked(ItemAction action, Value parameter) {
  ItemReport report{.action = action, .parameter = std::move(parameter)};
  return Send(report);
}

bool CWidget::Send(ItemReport& report) {
  if (!callback_) return false;
  const ViewGuard guard(&GetView());
  // A copy, because the callback may bind this widget anew.
  const EngineCallback callback = callback_;
  report.item = GetItem();
  callback(report);
  return true;
}

void CWidget::StartRefreshTimer(int ticks) {
  refresh_timer_.Start(ticks, [this] { ReportUnchecked(ItemAction::Refresh); });
}

CView* CWidget::FindFocusTarget(FocusTarget kind) { return GetFocusManager().FindTarget(kind); }

void CWidget::ReorderFocus(std::span<CView* const> views) { GetFocusManager().Reorder(views); }

void CWidget::InsertFocus(const CView& after, std::span<CView* const> views) {
  GetFocusManager().InsertAfter(after, views);
}

void CWidget::RemoveFocus(std::span<CView* const> views) { GetFocusManager().RemoveRange(views); }

void CWidget::RelayFocusGained() {
  CFocusManager& focus = GetFocusManager();
  GetView().SetFocusProxy(focus.LastFocusedView());
  focus.SetLastFocusedView(&GetView());
  GetView().PostNotification(NotifyCode::FocusGained);
}

void CWidget::RevealOpenedPart(const CView& part) {
  for (CView* above = GetView().GetParent(); above != nullptr; above = above->GetParent()) {
    if (CWidget* list = WidgetOf(above)) list->BringIntoSight(part);
  }
}

void CWidget::ScrollChildIntoView(CView& content, const CView& child, const CView& viewport,
                                  int margin, Axis axis, Edge edge) {
  moved_view_ = &content;
  move_start_ = {content.GetX(), content.GetY()};
  move_end_ = ScrollTarget(content, child, viewport, margin, axis, edge);
  scroll_animation_.Start();
}

void CWidget::PlaceChildVisible(CView& content, const CView& child, const CView& viewport,
                                int margin, Edge edge) {
  StopScrolling();
  content.SetY(ScrollTarget(content, child, viewport, margin, Axis::Vertical, edge).y);
}

void CWidget::AnimationStep(uint32_t id, double fraction) {
  if (id == kScrollAnimationId) AnimateMove(fraction);
}

void CWidget::AnimateMove(double fraction) {
  if (!moved_view_) return;
  moved_view_->SetPosition(Interpolate(move_start_.x, move_end_.x, fraction),
                           Interpolate(move_start_.y, move_end_.y, fraction));
}

CWidget* WidgetOf(const CView* view) {
  CViewHandler* handler = view != nullptr ? view->GetHandler() : nullptr;
  return handler != nullptr ? handler->AsWidget() : nullptr;
}

}  // namespace vorq::gui
