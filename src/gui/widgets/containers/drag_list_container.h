#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gui/widgets/containers/list_container.h"

namespace vorq::gui {

class CDragListLayout;

// A scrolling row or column of widgets that the user drags into another order.
//
// Its value is the IdList of all entries, also of those that have no child. Every release reports
// Activate with that list in the new order, in which entries without a child keep their places.
class CDragListContainer final : public CListContainer {
 public:
  static constexpr TypeTag kTypeTag{"CDragListContainer"};

  explicit CDragListContainer(CView& parent);

  void ApplyAttributes(AttrList attributes) override;
  // Says which entry a child stands for. Needed unless there is a child for every entry.
  void SetChildId(CView& child, uint16_t id);
  // Children that have no id yet take, in their order, the ids that no child has.
  void SetValue(Value value) override;
  // After a refill: lays the list out and scrolls back to its start.
  void ResetLayout();

  void OnRelease(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override;
  void OnNotification(NotifyCode code) override;

 private:
  struct ChildId {
    WeakPtr<CView> child;
    uint16_t id;
  };

  void FitViewport(Axis axis) override;
  void FitList();
  void Step(Direction direction);
  std::optional<uint16_t> IdOf(const CView* child) const;
  IdList GetChildIds() const;
  IdList GetOrder() const;

  CDragListLayout& layout_;
  std::vector<ChildId> ids_;
};

}  // namespace vorq::gui
