#include "gui/widgets/containers/drag_list_container.h"

#include <algorithm>

#include "gui/widgets/containers/axis.h"
#include "gui/widgets/containers/drag_layout.h"
#include "gui/widgets/containers/scroll_view.h"

namespace vorq::gui {
namespace {

struct KeyForCode {
  Axis axis;
  NotifyCode code;
  KeyAction action;
};

constexpr KeyForCode kKeysForCodes[] = {
    {Axis::Horizontal, NotifyCode::MoveLeft, KeyAction::Left},
    {Axis::Horizontal, NotifyCode::MoveRight, KeyAction::Right},
    {Axis::Vertical, NotifyCode::MoveUp, KeyAction::Up},
    {Axis::Vertical, NotifyCode::MoveDown, KeyAction::Down},
    {Axis::Vertical, NotifyCode::PageUp, KeyAction::PageUp},
    {Axis::Vertical, NotifyCode::PageDown, KeyAction::PageDown},
    {Axis::Vertical, NotifyCode::MoveHome, KeyAction::Home},
    {Axis::Vertical, NotifyCode::MoveEnd, KeyAction::End},
};

// Removes one occurrence, since a stored order may name an entry twice.
bool TakeOut(IdList& ids, uint16_t id) {
  const auto found = std::find(ids.begin(), ids.end(), id);
  if (found == ids.end()) return false;
  ids.erase(found);
  return true;
}

}  // namespace

CDragListContainer::CDragListContainer(CView& parent)
    : CListContainer(parent, Axis::Horizontal),
      layout_(GetList().SetLayout(std::make_unique<CDragListLayout>())) {
  SetTypeTag(kTypeTag);
  GetList().AddListener(ViewEvent::LaidOut, [self = WeakPtr(this)] {
    if (self) self->FitList();
  });
}

void CDragListContainer::ApplyAttributes(AttrList attributes) {
  CWidget::ApplyAttributes(attributes);
  if (const std::optional<Stacking> stacking = StackingOf(*this)) layout_.SetStacking(*stacking);
  GetList().Arrange();
  FitViewport(Axis::Horizontal);
  FitViewport(Axis::Vertical);
}

void CDragListContainer::FitViewport(Axis axis) {
  CListContainer::FitViewport(axis);
  if (axis == layout_.GetAxis()) return FitList();
  const int breadth = LengthOf(GetContentView(), axis) + GetParameter(AttrTag::CrossExtra);
  for (CView* view : {&GetContentView(), &GetList(), &GetScrollView().GetView()}) {
    SetLengthOf(*view, axis, breadth);
  }
}

void CDragListContainer::FitList() {
  if (LengthOf(GetList(), layout_.GetAxis()) == layout_.ContentLength()) return;
  SetLengthOf(GetList(), layout_.GetAxis(), layout_.ContentLength());
}

void CDragListContainer::ResetLayout() {
  HoldStill();
  GetList().Layout();
  GetList().SetPosition(0, 0);
}

void CDragListContainer::SetChildId(CView& child, uint16_t id) {
  std::erase_if(ids_, [&](const ChildId& entry) { return !entry.child || entry.child == &child; });
  ids_.push_back({&child, id});
}

std::optional<uint16_t> CDragListContainer::IdOf(const CView* child) const {
  for (const ChildId& entry : ids_) {
    if (entry.child == child) return entry.id;
  }
  return std::nullopt;
}

IdList CDragListContainer::GetChildIds() const {
  IdList ids;
  for (const CView* child : layout_.Items()) {
    if (const std::optional<uint16_t> id = IdOf(child)) ids.push_back(*id);
  }
  return ids;
}

void CDragListContainer::SetValue(Value value) {
  CWidget::SetValue(std::move(value));
  const IdList* entries = GetValueAs<IdList>();
  if (entries == nullptr) return;
  IdList unclaimed = *entries;
  for (const uint16_t id : GetChildIds()) TakeOut(unclaimed, id);
  auto next = unclaimed.begin();
  for (CView* child : layout_.Items()) {
    if (next != unclaimed.end() && !IdOf(child)) SetChildId(*child, *next++);
  }
}

IdList CDragListContainer::GetOrder() const {
  const IdList shown = GetChildIds();
  const IdList* entries = GetValueAs<IdList>();
  IdList order = entries != nullptr ? *entries : IdList{};
  IdList without_place = shown;
  auto next = shown.begin();
  for (uint16_t& entry : order) {
    if (TakeOut(without_place, entry)) entry = *next++;
  }
  order.insert(order.end(), next, shown.end());
  return order;
}

void CDragListContainer::OnRelease(const PointerEvent& /*event*/) {
  if (layout_.Items().empty()) return;
  layout_.Drop(GetList());
  ReorderFocus(layout_.Items());
  ReportUnchecked(ItemAction::Activate, GetOrder());
}

bool CDragListContainer::OnKey(KeyAction action) {
  if (const std::optional<Direction> direction = DirectionOf(action)) {
    Step(*direction);
    return true;
  }
  if (action == KeyAction::Home) return FocusOutermost(layout_.GetAxis(), Edge::Leading);
  return action == KeyAction::End && FocusOutermost(layout_.GetAxis(), Edge::Trailing);
}

void CDragListContainer::Step(Direction direction) {
  CView* target = FindBesideProxy(GetView(), GetList(), direction);
  const Axis axis = layout_.GetAxis();
  Reveal(target, axis, EdgeAhead(direction), ScaledParameter(*this, AttrTag::Spacing, axis));
  if (MoveFocusTo(target)) return;
  GetView().PostNotification(direction == Direction::Forward ? NotifyCode::MoveDown
                                                             : NotifyCode::MoveUp);
}

void CDragListContainer::OnNotification(NotifyCode code) {
  for (const KeyForCode& key : kKeysForCodes) {
    if (key.code != code || key.axis != layout_.GetAxis()) continue;
    OnKey(key.action);
    return;
  }
  if (code != NotifyCode::FocusLost) CListContainer::OnNotification(code);
}

}  // namespace vorq::gui
