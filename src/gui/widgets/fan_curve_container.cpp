#include "gui/widgets/fan_curve_container.h"

#include <algorithm>

#include "gui/core/hint_box.h"
#include "gui/core/layer.h"
#include "gui/core/screen_root.h"
#include "gui/widgets/fan_curve_layout.h"

namespace vorq::gui {
namespace {

constexpr gfx::Color kPresetColor = 0xFFF2B700;
constexpr gfx::Color kSavedColor = 0xFFCCCCCC;
constexpr gfx::Color kLiveColor = 0xFFFF0000;
constexpr float kLineWidth = 2;

}  // namespace

CFanCurveContainer::CFanCurveContainer(CView& parent)
    : CWidget(parent),
      plane_(GetContentView().AddChild()),
      layout_(plane_.SetLayout(std::make_unique<CFanCurvePointLayout>(GetView()))) {
  SetTypeTag(kTypeTag);
}

void CFanCurveContainer::ApplyAttributes(AttrList attributes) {
  CWidget::ApplyAttributes(attributes);
  for (const AttrRecord& record : attributes) {
    if (record.Tag() == AttrTag::CurveOffsetX) curve_offset_.x = record.Int();
    if (record.Tag() == AttrTag::CurveOffsetY) curve_offset_.y = record.Int();
    if (record.Tag() == AttrTag::FanCurve && record.FanCurve() != nullptr) {
      block_ = *record.FanCurve();
      floor_flag_ = block_.fan_off != 0;
      curve_flag_ = block_.programming_form;
    }
  }
  GetView().Invalidate();
}

void CFanCurveContainer::SetCurveMode(FanProfile mode) {
  mode_ = mode;
  const std::vector<CView*>& points = layout_.Items();
  for (size_t i = 0; i < points.size(); ++i) {
    points[i]->SetVisible(mode == FanProfile::Manual && i != 0 && i + 1 != points.size());
  }
  layout_.SetActive(mode == FanProfile::Manual);
  GetView().Invalidate();
}

void CFanCurveContainer::SetFloorFlag(bool floor) {
  floor_flag_ = floor;
  GetView().Invalidate();
}

FanCurve CFanCurveContainer::GetPointPositions() const {
  FanCurve curve = block_.manual;
  const std::vector<CView*>& points = layout_.Items();
  for (size_t i = 0; i < std::min(points.size(), FanCurve::kPoints); ++i) {
    curve.x[i] = points[i]->GetX();
    curve.y[i] = points[i]->GetY();
  }
  return curve;
}

void CFanCurveContainer::SetPointPositions(const FanCurve& curve) {
  const std::vector<CView*>& points = layout_.Items();
  for (size_t i = 0; i < std::min(points.size(), FanCurve::kPoints); ++i) {
    points[i]->SetPosition(curve.x[i], curve.y[i]);
  }
}

void CFanCurveContainer::SavePointPositions() {
  block_.manual = GetPointPositions();
  block_.fan_off = floor_flag_ ? 1 : 0;
  block_.programming_form = curve_flag_;
  if (mode_ == FanProfile::Manual) changed_ = false;
  GetView().Invalidate();
}

void CFanCurveContainer::RestorePointPositions() {
  if (mode_ != FanProfile::Manual) return;
  SetPointPositions(block_.manual);
  SavePointPositions();
}

void CFanCurveContainer::Paint(CLayer& layer) {
  PaintDecoration(layer);
  const FanCurve* curve = block_.CurveOf(mode_);
  if (layout_.Items().empty() || curve == nullptr) return;
  if (mode_ != FanProfile::Manual) return PaintCurve(layer, *curve, kPresetColor);
  PaintCurve(layer, *curve, kSavedColor);
  PaintCurve(layer, GetPointPositions(), kLiveColor);
}

// From the bottom left corner through the points to the right edge. The manual curve leaves out
// its first anchor.
void CFanCurveContainer::PaintCurve(CLayer& layer, const FanCurve& curve, gfx::Color color) const {
  const auto [left, top] = curve_offset_;
  const int bottom = GetContentView().GetHeight() - top;
  const bool is_manual = mode_ == FanProfile::Manual;
  const size_t first = is_manual ? 1 : 0;
  std::vector<gfx::PointF> line{
      gfx::ToPointF(left, bottom),
      is_manual && floor_flag_ ? gfx::ToPointF(left + curve.x[first], bottom)
                               : gfx::ToPointF(left, top + curve.y[first]),
  };
  for (size_t i = first; i < FanCurve::kPoints; ++i) {
    line.push_back(gfx::ToPointF(left + curve.x[i], top + curve.y[i]));
  }
  line.push_back(gfx::ToPointF(GetView().GetWidth() - left, top + curve.y.back()));
  layer.GetCanvas().DrawPolyline(line,
                                 {.color = color, .stroke_width = kLineWidth, .anti_alias = true});
}

void CFanCurveContainer::OnRelease(const PointerEvent& /*event*/) {
  GetScreenRoot().GetHintBox().Hide();
  GetView().Invalidate();
  changed_ = true;
  if (HasItem()) ReportUnchecked(ItemAction::Activate);
}

void CFanCurveContainer::OnWidthChanged() {
  CWidget::OnWidthChanged();
  plane_.SetWidth(GetContentView().GetWidth());
}

void CFanCurveContainer::OnHeightChanged() {
  CWidget::OnHeightChanged();
  plane_.SetHeight(GetContentView().GetHeight());
}

}  // namespace vorq::gui
