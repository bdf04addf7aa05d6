// A view's geometry along either axis, so that rows and columns share their code.
#pragma once

#include "gui/widgets/widget.h"

namespace vorq::gui {

inline int PositionOf(const CView& view, Axis axis) {
  return axis == Axis::Vertical ? view.GetY() : view.GetX();
}

inline int ScreenPositionOf(const CView& view, Axis axis) {
  return axis == Axis::Vertical ? view.GetAbsoluteY() : view.GetAbsoluteX();
}

inline int LengthOf(const CView& view, Axis axis) {
  return axis == Axis::Vertical ? view.GetHeight() : view.GetWidth();
}

inline void SetPositionOf(CView& view, Axis axis, int position) {
  axis == Axis::Vertical ? view.SetY(position) : view.SetX(position);
}

inline void SetLengthOf(CView& view, Axis axis, int length) {
  axis == Axis::Vertical ? view.SetHeight(length) : view.SetWidth(length);
}

// A layout parameter of the widget, in screen pixels along the axis.
inline int ScaledParameter(const CWidget& widget, AttrTag tag, Axis axis) {
  const int length = widget.GetParameter(tag);
  return axis == Axis::Vertical ? ScaledY(length) : ScaledX(length);
}

}  // namespace vorq::gui
