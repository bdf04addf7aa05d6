#include "gui/widgets/line_chart.h"

#include <algorithm>

#include "gui/core/layer.h"
#include "gui/resources/image_cache.h"
#include "pictures/ids.h"

namespace vorq::gui {
namespace {

constexpr gfx::Color kSampleLineColor = 0x77FFFFFF;

}  // namespace

CLineChart::CLineChart(CView& parent) : CWidget(parent) { SetTypeTag(kTypeTag); }

void CLineChart::ApplyAttributes(AttrList attributes) {
  CWidget::ApplyAttributes(attributes);
  for (const AttrRecord& record : attributes) {
    switch (record.Tag()) {
      case AttrTag::Width:
        samples_.assign(static_cast<size_t>(std::max(record.Int(), 0)), 0);
        break;
      case AttrTag::CurveOffsetX: curve_offset_.x = record.Int(); break;
      case AttrTag::CurveOffsetY: curve_offset_.y = record.Int(); break;
      case AttrTag::LineColor: line_color_ = record.Color(); break;
      case AttrTag::FanCurve:
        if (record.FanCurve() != nullptr) SetFanCurve(*record.FanCurve());
        break;
      case AttrTag::ChartRecord:
        if (record.Chart() != nullptr) record_ = *record.Chart();
        break;
      default: break;
    }
  }
  GetView().SetDrawBackgroundImage(true);
  GetView().Invalidate();
}

void CLineChart::SetFanCurve(const FanCurveBlock& block) {
  block_ = block;
  block_.manual.y[0] = block_.manual.y[1];  // The manual curve is level up to its second point.
  GetView().Invalidate();
}

void CLineChart::AddSample(uint16_t sample) {
  if (samples_.empty()) return;
  samples_.erase(samples_.begin());
  samples_.push_back(sample);
  GetView().Invalidate();
}

void CLineChart::Paint(CLayer& layer) {
  PaintDecoration(layer);
  if (record_.draws_fan_curve) {
    PaintCurve(layer);
  } else if (record_.full_scale != 0 && !samples_.empty()) {
    PaintSamples(layer);
  }
}

void CLineChart::PaintCurve(CLayer& layer) const {
  const FanCurve* curve = block_.CurveOf(block_.profile);
  if (curve == nullptr) return;
  const auto [dx, dy] = curve_offset_;
  std::vector<gfx::PointF> points{gfx::ToPointF(dx, GetContentView().GetHeight() - dy),
                                  gfx::ToPointF(dx, curve->y.front() + dy)};
  for (size_t i = 0; i < FanCurve::kPoints; ++i) {
    points.push_back(gfx::ToPointF(curve->x[i] + dx, curve->y[i] + dy));
  }
  points.push_back(gfx::ToPointF(GetView().GetWidth() - dx, curve->y.back() + dy));
  layer.GetCanvas().DrawPolyline(points, {.color = line_color_});
}

void CLineChart::PaintSamples(CLayer& layer) const {
  const gfx::Rect area{0, 0, GetView().GetWidth(), GetView().GetHeight()};
  std::vector<gfx::PointF> outline{gfx::ToPointF(0, area.bottom)};
  int x = 0;
  for (const uint16_t sample : samples_) {
    outline.push_back(gfx::ToPointF(x++, area.bottom - area.bottom * sample / record_.full_scale));
  }
  outline.push_back(gfx::ToPointF(x - 1, area.bottom));

  gfx::Canvas& canvas = layer.GetCanvas();
  const ImageRef fill{Looks()[Look::Normal].image.packaged.package, pictures::kChartFill};
  if (const gfx::Bitmap* image = GetImageCache().GetByRef(fill)) {
    canvas.Save();
    canvas.ClipPolygon(outline);
    canvas.DrawBitmapRect(*image, area);
    canvas.Restore();
  }
  canvas.DrawPolyline(std::span(outline).subspan(1, samples_.size()), {.color = kSampleLineColor});
}

}  // namespace vorq::gui
