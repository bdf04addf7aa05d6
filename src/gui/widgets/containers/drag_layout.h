// The layouts of the containers whose children the user drags into another order.
#pragma once

#include "gui/core/gestures.h"
#include "gui/core/view_layout.h"
#include "gui/widgets/containers/linear_layout.h"

namespace vorq::gui {

// Makes every child draggable. The dragged one keeps a slot in the layout, and takes that of a
// neighbour once it has moved by half its own size and its edge has passed the neighbour's middle.
// Items() is the order that shows; the stacking order follows at the drop.
class CDragLayout : public CViewLayout, public WeakTarget {
 public:
  // The button has been released: the dragged child, if any, goes into its slot.
  void Drop(CView& view);

 protected:
  // The axis along which children change places.
  virtual Axis GetAxis() const = 0;
  // Puts each of Items() into its slot, and calls Confine for it.
  virtual void PlaceItems(const CView& view) = 0;
  // Lets the child be dragged within `area` of the view.
  static void Confine(const CView& child, DragMode mode, const gfx::Rect& area);

 private:
  void Arrange(CView& view) final;
  void OnChildAdded(CView& view, CView& child) final;
  void OnChildRemoved(CView& view, CView& child) final;

  void OnChildMoved(CView& view, CView& child);
  void FollowDrag(CView& view);
  bool SwapWithNeighbour(CView& view, const CView& dragged, int step);

  WeakPtr<CView> dragged_;
  // Of the dragged child, along the axis.
  int slot_ = 0;
  int last_position_ = 0;
};

// One row or column. A change of the stacking shows at the next CView::Arrange.
class CDragListLayout final : public CDragLayout {
 public:
  Axis GetAxis() const override { return stacking_.axis; }
  void SetStacking(const Stacking& stacking) { stacking_ = stacking; }
  int ContentLength() const { return content_length_; }

 private:
  void PlaceItems(const CView& view) override;

  Stacking stacking_;
  int content_length_ = 0;
};

// Rows that wrap. A child changes places within its row.
class CDragWrapLayout final : public CDragLayout {
 public:
  void SetMargin(gfx::Point margin) { margin_ = margin; }
  void SetSpacing(gfx::Point spacing) { spacing_ = spacing; }

 private:
  Axis GetAxis() const override { return Axis::Horizontal; }
  void PlaceItems(const CView& view) override;

  gfx::Point margin_;
  gfx::Point spacing_;
};

}  // namespace vorq::gui
