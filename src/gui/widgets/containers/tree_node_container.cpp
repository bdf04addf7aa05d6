#include "gui/widgets/containers/tree_node_container.h"

#include <algorithm>

#include "gui/core/layer.h"
#include "gui/core/text_element.h"
#include "gui/core/view_listener.h"
#include "gui/resources/image_cache.h"
#include "gui/widgets/containers/axis.h"
#include "gui/widgets/containers/linear_layout.h"
#include "gui/widgets/containers/vertical_list_container.h"
#include "gui/widgets/value_text.h"

namespace vorq::gui {
namespace {

constexpr int kIndent = 20;
constexpr int kFontSize = 20;
constexpr int kActionImageMargin = 5;
constexpr gfx::Color kFocusedHeader = 0x55FFFFFF;
constexpr gfx::Color kHoveredHeader = 0x33FFFFFF;
// From the header's top right corner: where a click activates, and where the picture lights up.
constexpr gfx::Rect kClickZone{-22, 1, 1, 24};
constexpr gfx::Rect kHoverZone{-14, 7, -4, 22};

template <typename Handler>
Handler* FindAncestor(const CView& view) {
  for (const CView* above = view.GetParent(); above != nullptr; above = above->GetParent()) {
    if (Handler* handler = above->GetHandlerAs<Handler>()) return handler;
  }
  return nullptr;
}

// The first node that can show, from `view` on along its siblings.
CTreeNodeContainer* FindNode(const CView* view, Direction direction) {
  while (view != nullptr) {
    auto* node = view->GetHandlerAs<CTreeNodeContainer>();
    if (node != nullptr && node->IsInteractive() && view->GetHeight() != 0) return node;
    view = direction == Direction::Forward ? view->GetNextSibling() : view->GetPrevSibling();
  }
  return nullptr;
}

void SetShown(CView& view, bool shown) {
  view.SetHitTarget(shown);
  view.SetNoParentRelayout(!shown);
  view.SetVisible(shown);
}

}  // namespace

// Stacks the label and the visible children, all indented.
class CTreeNodeLayout final : public CViewLayout {
 public:
  void Configure(int base_x, const Stacking& stacking) {
    base_x_ = base_x;
    stacking_ = stacking;
  }
  int TotalHeight() const { return total_height_; }

 private:
  void Arrange(CView& view) override {
    const std::vector<CView*> children = ChildrenOf(view);
    for (CView* child : children) {
      if (child->IsVisible()) child->SetX(base_x_ + kIndent);
    }
    total_height_ = stacking_.Place(children);
  }

  int base_x_ = 0;
  Stacking stacking_;
  int total_height_ = 0;
};

CTreeNodeContainer::CTreeNodeContainer(CView& parent)
    : CPanelContainer(parent),
      layout_(GetPanel().SetLayout(std::make_unique<CTreeNodeLayout>())),
      label_(Create<CTextElement>(GetPanel())) {
  SetTypeTag(kTypeTag);
  label_.Style().font_size = ScaledType(kFontSize);
  label_.GetView().SetForegroundColor(gfx::kWhite);
  label_.GetView().SetAutoWidth(true);
  label_.GetView().SetHeight(kHeaderHeight);
}

void CTreeNodeContainer::ApplyAttributes(AttrList attributes) {
  CWidget::ApplyAttributes(attributes);
  for (const AttrRecord& record : attributes) ApplyOwnAttribute(record);
  if (GetFontFile()) label_.Style().font_file = GetFontFile();
  if (GetFontSize() != 0) label_.Style().font_size = GetFontSize();
  label_.GetView().Invalidate();
  layout_.Configure(
      ScaledParameter(*this, AttrTag::TreeIndent, Axis::Horizontal),
      {Axis::Vertical, ScaledParameter(*this, AttrTag::TreeStartOffset, Axis::Vertical),
       ScaledParameter(*this, AttrTag::TreeSpacing, Axis::Vertical)});
  GetPanel().Arrange();
  ApplyHeightRule();
}

void CTreeNodeContainer::ApplyOwnAttribute(const AttrRecord& record) {
  CView& label = label_.GetView();
  switch (record.Tag()) {
    case AttrTag::LabelHAlign: label.SetHAlign(static_cast<Alignment>(record.Byte())); break;
    case AttrTag::LabelVAlign: label.SetVAlign(static_cast<Alignment>(record.Byte())); break;
    case AttrTag::AutoSize: label.SetAutoSize(record.Flag()); break;
    case AttrTag::LabelX: label.SetX(record.Int()); break;
    case AttrTag::Expandable: expandable_ = record.Flag(); break;
    case AttrTag::ExpandedArrowId: expanded_arrow_id_ = record.ImageId(); break;
    case AttrTag::CollapsedArrowId: collapsed_arrow_id_ = record.ImageId(); break;
    case AttrTag::HoverImageId: hover_image_id_ = record.ImageId(); break;
    case AttrTag::HoverInZoneImageId: in_zone_image_id_ = record.ImageId(); break;
    default: break;
  }
}

int CTreeNodeContainer::GetLaidOutHeight() const { return layout_.TotalHeight(); }

void CTreeNodeContainer::SetValue(Value value) {
  CWidget::SetValue(std::move(value));
  if (const std::optional<String> text = FormatValueText(GetValue(), GetValueType())) {
    label_.SetText(*text);
  }
}

void CTreeNodeContainer::SetState(WidgetState state) {
  CWidget::SetState(state);
  SetShown(GetView(), IsInteractive() && FindAncestor<CTreeNodeContainer>(GetView()) == nullptr);
  // A new state folds the node, and its children go with the arrow.
  if (expanded_) SetExpanded(false);
}

void CTreeNodeContainer::SetExpanded(bool expanded) {
  const LayoutBatch batch(GetPanel());
  for (CView* child : ChildrenOf(GetPanel())) {
    const auto* node = child->GetHandlerAs<CTreeNodeContainer>();
    const bool hidden_by_state = node != nullptr && !node->IsInteractive();
    if (child != &label_.GetView() && !hidden_by_state) SetShown(*child, expanded);
  }
  expanded_ = expanded;
  GetView().Invalidate();
}

void CTreeNodeContainer::OnWidthChanged() {
  const CView* parent = GetView().GetParent();
  if (parent == nullptr) return CPanelContainer::OnWidthChanged();
  // Each level is narrower by its indent, so that all headers end at the same x.
  GetContentView().SetWidth(parent->GetWidth() - kIndent);
  GetPanel().SetWidth(GetContentView().GetWidth());
}

const gfx::Bitmap* CTreeNodeContainer::GetImage(uint16_t id) const {
  if (id == 0) return nullptr;
  return GetImageCache().GetByRef({Looks()[Look::Normal].image.packaged.package, id});
}

void CTreeNodeContainer::Paint(CLayer& layer) {
  PaintDecoration(layer);
  const gfx::Rect header{0, 0, GetContentView().GetWidth(), kHeaderHeight};
  const auto draw = [&](const gfx::Bitmap& image, int x) {
    layer.GetCanvas(header).DrawBitmap(image, {x, kHeaderHeight / 2 - image.Height() / 2});
  };
  if (IsFocused() || IsHovered()) {
    const gfx::Color color = IsFocused() ? kFocusedHeader : kHoveredHeader;
    layer.GetCanvas(header).DrawRect(header, {.color = color});
  }
  if (IsHovered() && hover_image_id_ != 0 && in_zone_image_id_ != 0) {
    const gfx::Bitmap* action = GetImage(pointer_in_zone_ ? in_zone_image_id_ : hover_image_id_);
    if (action != nullptr) draw(*action, header.right - kActionImageMargin - action->Width());
  }
  if (!expandable_) return;
  const gfx::Bitmap* arrow = GetImage(expanded_ ? expanded_arrow_id_ : collapsed_arrow_id_);
  if (arrow != nullptr) draw(*arrow, 0);
}

void CTreeNodeContainer::OnClick(const PointerEvent& event) {
  if (event.x <= kIndent) {
    if (expandable_) SetExpanded(!expanded_);
  } else if (kClickZone.Contains(gfx::Point{event.x - GetContentView().GetWidth(), event.y})) {
    ReportActivate();
  }
}

void CTreeNodeContainer::ReportActivate() { Report(ItemAction::Activate, uint64_t{0}); }

void CTreeNodeContainer::OnPointerEnter(const PointerEvent& event) {
  if (!IsInteractive()) return;
  const bool in_zone =
      kHoverZone.Contains(gfx::Point{event.x - GetContentView().GetWidth(), event.y});
  if (std::exchange(pointer_in_zone_, in_zone) == in_zone && IsHovered()) return;
  CWidget::OnPointerEnter(event);
  GetView().Invalidate();
}

void CTreeNodeContainer::OnPointerLeave(const PointerEvent& event) {
  if (!IsInteractive()) return;
  pointer_in_zone_ = false;
  CWidget::OnPointerLeave(event);
  GetView().Invalidate();
}

void CTreeNodeContainer::OnFocusGained() {
  CWidget::OnFocusGained();
  if (auto* list = FindAncestor<CVerticalListContainer>(GetView())) {
    list->ShowTopOf(GetView(), kHeaderHeight);
  }
  GetView().Invalidate();
  Report(ItemAction::RowFocus);
}

void CTreeNodeContainer::OnFocusLost() {
  CWidget::OnFocusLost();
  GetView().Invalidate();
}

bool CTreeNodeContainer::OnKey(KeyAction action) {
  switch (action) {
    case KeyAction::Left:
    case KeyAction::Right:
      if (!expandable_) return CWidget::OnKey(action);
      SetExpanded(action == KeyAction::Right);
      break;
    case KeyAction::Up: Step(Direction::Backward); break;
    case KeyAction::Down: Step(Direction::Forward); break;
    case KeyAction::PageUp: TurnPage(Direction::Backward); break;
    case KeyAction::PageDown: TurnPage(Direction::Forward); break;
    case KeyAction::Tab: GetView().PostNotification(NotifyCode::TabNext); break;
    case KeyAction::Enter: ReportActivate(); break;
    default: return false;
  }
  return true;
}

void CTreeNodeContainer::OnNotification(NotifyCode code) {
  switch (code) {
    case NotifyCode::RestoreChildOrder: return RestorePlaceInParent(GetView());
    case NotifyCode::MoveUp: return Step(Direction::Backward);
    case NotifyCode::MoveDown: return Step(Direction::Forward);
    case NotifyCode::ScrollToFocus:
    case NotifyCode::TabNext: return GetView().PostNotification(code);
    case NotifyCode::CollapseAll: return OnExpandAll(false);
    case NotifyCode::ExpandAll: return OnExpandAll(true);
    case NotifyCode::FocusGained: return RelayFocusGained();
    default: return;
  }
}

// The list goes back to its first node, and the focus will enter it there.
void CTreeNodeContainer::OnExpandAll(bool expanded) {
  const auto* list = FindAncestor<CVerticalListContainer>(GetView());
  const CView* first = list != nullptr ? list->GetList().GetFirstChild() : nullptr;
  while (first != nullptr && !first->IsVisible()) first = first->GetNextSibling();
  if (first == &GetView()) GetView().DeliverFocusGained();
  SetExpanded(expanded);
}

CTreeNodeContainer* CTreeNodeContainer::NextNode() const {
  CTreeNodeContainer* next =
      ShowsChildren() ? FindNode(GetPanel().GetFirstChild(), Direction::Forward) : nullptr;
  for (const CTreeNodeContainer* level = this; next == nullptr && level != nullptr;
       level = FindAncestor<CTreeNodeContainer>(level->GetView())) {
    next = FindNode(level->GetView().GetNextSibling(), Direction::Forward);
  }
  return next;
}

CTreeNodeContainer* CTreeNodeContainer::PrevNode() const {
  CTreeNodeContainer* previous = FindNode(GetView().GetPrevSibling(), Direction::Backward);
  if (previous == nullptr) return FindAncestor<CTreeNodeContainer>(GetView());
  while (previous->ShowsChildren()) {
    CTreeNodeContainer* last = FindNode(previous->GetPanel().GetLastChild(), Direction::Backward);
    if (last == nullptr) break;
    previous = last;
  }
  return previous;
}

void CTreeNodeContainer::Step(Direction direction) {
  const CTreeNodeContainer* node = direction == Direction::Forward ? NextNode() : PrevNode();
  if (node != nullptr) MoveFocusTo(&node->GetView());
}

// Walks the focus on, node by node, until the list has followed it by a page or to its end.
void CTreeNodeContainer::TurnPage(Direction direction) {
  const auto* container = FindAncestor<CVerticalListContainer>(GetView());
  if (container == nullptr) return;
  const CView& list = container->GetList();
  const int page = container->GetContentView().GetHeight();
  const bool forward = direction == Direction::Forward;
  const int goal = forward ? std::max(list.GetY() - page, page - list.GetHeight())
                           : std::min(list.GetY() + page, 0);
  WeakPtr<CTreeNodeContainer> node = this;
  while (node && (forward ? list.GetY() > goal : list.GetY() < goal)) {
    node = forward ? node->NextNode() : node->PrevNode();
    if (node) MoveFocusTo(&node->GetView());
    FlushPendingListeners();
  }
}

}  // namespace vorq::gui
