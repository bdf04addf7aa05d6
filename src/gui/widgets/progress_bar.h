#pragma once

#include "gui/widgets/widget.h"

namespace vorq::gui {

// A level bar, filled in whole percent.
class CProgressBar final : public CWidget {
 public:
  explicit CProgressBar(CView& parent);

  CView& GetFill() const { return fill_; }
  CView* GetContent() override { return &GetView(); }
  void ApplyAttributes(AttrList attributes) override;
  // The value is a percentage.
  void SetValue(Value value) override { SetValue(std::move(value), 0); }
  // A maximum of 0 stands for 100.
  void SetValue(Value value, uint32_t maximum);
  void SetState(WidgetState state) override;

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CView& fill_;
};

}  // namespace vorq::gui
