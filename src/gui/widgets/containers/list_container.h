#pragma once

#include "gui/widgets/containers/navigation.h"
#include "gui/widgets/widget.h"

namespace vorq::gui {

class CScrollView;

// The base of the containers whose children lie in a scrolled view.
class CListContainer : public CWidget {
 public:
  CView& GetList() const { return list_; }
  CView* GetContent() final { return &list_; }
  CScrollView& GetScrollView() const { return scroll_view_; }

  void OnWidthChanged() override { FitViewport(Axis::Horizontal); }
  void OnHeightChanged() override { FitViewport(Axis::Vertical); }
  // Relays the focus, and passes every other code on.
  void OnNotification(NotifyCode code) override;

 protected:
  CListContainer(CView& parent, Axis scrolling);

  // The edge at which children come into sight when the focus moves that way.
  static Edge EdgeAhead(Direction direction) {
    return direction == Direction::Forward ? Edge::Trailing : Edge::Leading;
  }

  // Sizes the content view and the viewport, and the list unless it sizes itself.
  virtual void FitViewport(Axis axis);
  bool IsBeyond(const CView& child, Axis axis, Edge edge) const;
  void ScrollTo(const CView& child, Axis axis, Edge edge, int margin);
  // Scrolls only to a view in the list that reaches beyond that edge.
  void Reveal(const CView* child, Axis axis, Edge edge, int margin);
  // Home and End: the first or last enabled entry of the whole focus list.
  bool FocusOutermost(Axis axis, Edge edge);
  // Ends whatever is moving the list.
  void HoldStill();

 private:
  CScrollView& scroll_view_;
  CView& list_;
};

}  // namespace vorq::gui
