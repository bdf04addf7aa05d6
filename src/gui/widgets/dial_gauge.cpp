#include "gui/widgets/dial_gauge.h"

#include "gui/core/layer.h"
#include "gui/core/text_element.h"
#include "gui/resources/fonts.h"
#include "gui/widgets/value_text.h"

namespace vorq::gui {
namespace {

constexpr int kRangeMaximum = 900;
constexpr int kFullTurn = 360;
// Ticks and needles point up when they are not turned, a quarter turn before angle 0.
constexpr int kQuarterTurn = 90;
constexpr int kNeedlePivot = 100;
// Where the value's text begins, and where the ticks do, in percent of the size.
constexpr int kValueTextPercent = 57;
constexpr int kTickTopPercent = 10;
constexpr int kWholePercent = 100;

constexpr int kTickStep = 6;
constexpr int kMajorInterval = 30;
struct TickStyle {
  float width;
  int length;
  gfx::Color color;
};
constexpr TickStyle kMajorTick{3, 8, 0xFFD06515};
constexpr TickStyle kMinorTick{2, 5, 0xFF404040};
constexpr int kNumberSize = 10;
constexpr int kNumberDrop = 20;  // From the end of a tick to its number's baseline.

constexpr ImageTags kPictureTags[] = {
    {AttrTag::DialFaceFile, AttrTag::DialFacePackage, AttrTag::DialFaceId},
    {AttrTag::DialNeedleFile, AttrTag::DialNeedlePackage, AttrTag::DialNeedleId},
    {AttrTag::DialOverlayFile, AttrTag::DialOverlayPackage, AttrTag::DialOverlayId},
};

}  // namespace

CDialGauge::CDialGauge(CView& parent)
    : CControl(parent),
      needle_(AddLayer()),
      overlay_(AddLayer()),
      value_text_(Create<CTextElement>(GetContentView())) {
  for (CView* view : {&needle_, &overlay_}) {
    view->SetPivotX(kNeedlePivot);
    view->SetPivotY(kNeedlePivot);
  }
  value_text_.Style().horizontal_align = HorizontalAlign::Centre;
  value_text_.GetView().SetAutoSize(true);
  value_text_.GetView().SetForegroundColor(kTextColor);
  value_text_.SetText(u"0");
}

void CDialGauge::ApplyAttributes(AttrList attributes) {
  CControl::ApplyAttributes(attributes);
  const std::array<CView*, kPictureCount> views{&GetView(), &needle_, &overlay_};
  for (const AttrRecord& record : attributes) {
    if (record.Tag() == AttrTag::DialStartAngle) start_angle_ = record.Int();
    if (record.Tag() == AttrTag::DialEndAngle) end_angle_ = record.Int();
    for (size_t i = 0; i < kPictureCount; ++i) {
      if (const auto image = pictures_[i].Apply(record, kPictureTags[i]))
        views[i]->ShowImage(*image);
    }
  }
  GetView().Invalidate();
}

void CDialGauge::SetValue(Value value) {
  CControl::SetValue(std::move(value));
  const ValueType type = GetValueType();
  const auto* number = GetValueAs<uint64_t>();
  const uint64_t bits = number != nullptr ? *number : 0;
  const bool is_byte = type == ValueType::U8 || type == ValueType::I8;
  const uint16_t level = is_byte ? static_cast<uint8_t>(bits) : static_cast<uint16_t>(bits);

  const int angle =
      start_angle_ + kQuarterTurn + (end_angle_ - start_angle_) * level / kRangeMaximum;
  needle_.SetRotation(angle);
  overlay_.SetRotation(angle);

  const auto* descriptor = IsSignedType(type) ? GetDescriptorAs<NumberDescriptor>() : nullptr;
  const NumberFormat format = descriptor != nullptr ? descriptor->format : NumberFormat{};
  if (const auto text = FormatValueText(uint64_t{level}, type, format)) value_text_.SetText(*text);
}

void CDialGauge::Paint(CLayer& layer) {
  gfx::Canvas& canvas = layer.GetCanvas();
  const gfx::PointF centre = gfx::ToPointF(GetView().GetWidth() / 2, GetView().GetHeight() / 2);
  for (int offset = 0; offset <= end_angle_ - start_angle_; offset += kTickStep) {
    canvas.Save();
    canvas.Rotate(static_cast<float>(kQuarterTurn + start_angle_ + offset), centre);
    PaintTick(canvas, offset);
    canvas.Restore();
  }
}

// At twelve o'clock, on a canvas that is turned to where the tick belongs.
void CDialGauge::PaintTick(gfx::Canvas& canvas, int offset) const {
  const bool is_major = offset % kMajorInterval == 0;
  const TickStyle& tick = is_major ? kMajorTick : kMinorTick;
  const int width = GetView().GetWidth();
  const int top = GetView().GetHeight() * kTickTopPercent / kWholePercent;
  canvas.DrawLine(gfx::ToPointF(width / 2, top), gfx::ToPointF(width / 2, top + tick.length),
                  {.color = tick.color, .stroke_width = tick.width, .anti_alias = true});

  const int span = end_angle_ - start_angle_;
  const bool lies_on_first = span == kFullTurn && offset == span;
  if (!is_major || lies_on_first) return;
  const String number = FormatDecimal(span != 0 ? kRangeMaximum * offset / span : 0);
  const int number_width = kNumberSize * static_cast<int>(number.size()) / 2;
  canvas.DrawText(number,
                  gfx::ToPointF((width - number_width) / 2, top + tick.length + kNumberDrop),
                  GetUiFont(kNumberSize), {.color = kTextColor, .anti_alias = true});
}

void CDialGauge::OnWidthChanged() {
  CControl::OnWidthChanged();
  value_text_.GetView().SetX(GetContentView().GetWidth() * kValueTextPercent / kWholePercent);
}

void CDialGauge::OnHeightChanged() {
  CControl::OnHeightChanged();
  value_text_.GetView().SetY(GetContentView().GetHeight() * kValueTextPercent / kWholePercent);
}

}  // namespace vorq::gui
