#pragma once

#include <vector>

#include "base/scope.h"

namespace vorq::gui {

class CView;

// Places the children of the view that owns it. A subclass only has to say how: the view keeps
// Items() in step with its children and arranges after every addition and removal.
class CViewLayout : Pinned {
 public:
  virtual ~CViewLayout() = default;

  // Puts the view's children back into the order of Items(), and arranges them.
  void ReorderChildren(CView& view);

  // The children in the order in which they were announced. Raising one does not change it.
  const std::vector<CView*>& Items() const { return items_; }

 protected:
  // Never re-entered. To run it from outside, call CView::Arrange or CView::Layout.
  virtual void Arrange(CView& view) = 0;
  // The child is complete, handler and all, and is already in Items().
  virtual void OnChildAdded(CView& /*view*/, CView& /*child*/) {}
  // The child has left Items() and the view, but is still alive.
  virtual void OnChildRemoved(CView& /*view*/, CView& /*child*/) {}

  // For layouts whose children change places.
  std::vector<CView*>& MutableItems() { return items_; }

 private:
  friend class CView;

  void AppendItem(CView& child) { items_.push_back(&child); }

  std::vector<CView*> items_;
};

}  // namespace vorq::gui
