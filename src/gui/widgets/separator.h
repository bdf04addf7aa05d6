#pragma once

#include "gui/widgets/widget.h"

namespace vorq::gui {

// A thin bar across the widget in its foreground colour, or else in white. It is centred when the
// separator is placed.
class CSeparator final : public CWidget {
 public:
  explicit CSeparator(CView& parent);

  CView* GetContent() override { return &bar_; }
  void ApplyAttributes(AttrList attributes) override;

  void OnMovedX() override { bar_.SetX(0); }
  void OnMovedY() override { bar_.SetY(GetContentView().GetHeight() / 2); }
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CView& bar_;
};

}  // namespace vorq::gui
