#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "contracts/fan_curve.h"
#include "gui/widgets/widget.h"

namespace vorq::gui {

// What AttrTag::ChartRecord points to.
struct LineChartRecord {
  bool draws_fan_curve = false;  // Else the samples.
  uint16_t full_scale = 0;       // The sample that reaches the top. With 0 none are drawn.
};

// Draws either a fan's present curve, or a history with one sample for each pixel of
// AttrTag::Width.
class CLineChart final : public CWidget {
 public:
  static constexpr TypeTag kTypeTag{"CLineChart"};

  explicit CLineChart(CView& parent);

  CView* GetContent() override { return &GetView(); }
  void ApplyAttributes(AttrList attributes) override;
  using CWidget::StartRefreshTimer;

  // The curves are in pixels, counted from the curve offset.
  void SetFanCurve(const FanCurveBlock& block);
  std::span<const uint16_t> Samples() const { return samples_; }
  // Moves the samples one place to the left, and puts this one at the right end.
  void AddSample(uint16_t sample);

  void Paint(CLayer& layer) override;

 private:
  static constexpr gfx::Color kDefaultLineColor = 0xFFF2B700;

  void PaintCurve(CLayer& layer) const;
  void PaintSamples(CLayer& layer) const;

  LineChartRecord record_;
  std::vector<uint16_t> samples_;
  FanCurveBlock block_{};
  gfx::Point curve_offset_;
  gfx::Color line_color_ = kDefaultLineColor;
};

}  // namespace vorq::gui
