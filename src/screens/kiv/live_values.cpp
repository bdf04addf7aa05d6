#include "screens/kiv/live_values.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/values.h"
#include "gui/widgets/animated_image.h"
#include "gui/widgets/line_chart.h"
#include "pictures/ids.h"
#include "screens/kiv/kiv_layout.h"
#include "screens/kiv/widget_of.h"
#include "screens/model/item_passes.h"
#include "screens/model/show_page.h"
#include "screens/session/session.h"
#include "strings/advanced.h"

namespace vorq::screens {
namespace {

using gui::CAnimatedImage;
using Id = KivId;

constexpr int kTicksPerSecond = 10;
constexpr int64_t kFastFanRpm = 1000;
constexpr int64_t kHottestSample = 100;

struct Decoration {
  Id id;
  uint16_t first_frame;
};
constexpr Decoration kDecorations[] = {{Id::BottomDecoration, pictures::kBottomDecoration},
                                       {Id::TopDecoration, pictures::kTopDecoration}};
constexpr uint64_t kDecorationFrames = 28;

// Answers the fan's speed, if it is one.
std::optional<int64_t> ShowReading(engine::VariableCache& cache, PageItemNode& label,
                                   BoardValue value) {
  const std::optional<BoardReading> reading = FormatBoardValue(cache, value);
  if (!reading) return std::nullopt;
  label.Own().value = [text = reading->text] { return text; };
  UpdateItemValueText(label);
  return reading->rpm;
}

}  // namespace

KivLiveValues::KivLiveValues(const Session& session, PageItemNode& page)
    : session_(session),
      page_(page),
      rows_{{{BoardValue::CpuFan, &page[Id::CpuFanRow][Id::FanSpeed],
              &page[Id::CpuFanRow][Id::FanImage]},
             {BoardValue::ChassisFan, &page[Id::ChassisFanRow][Id::FanSpeed],
              &page[Id::ChassisFanRow][Id::FanImage]},
             {BoardValue::CoreVoltage, &page[Id::CoreVoltage]},
             {BoardValue::BoardTemperature, &page[Id::BoardTemperature]}}} {
  for (const Row& row : rows_) row.label->Own().text = strings::kNotAvailable;
  page[Id::CpuTemperature].Own().text = strings::kNotAvailable;
  page[Id::TemperatureChart].Own().on_refresh = [this] { RefreshKivHardwareValues(); };
}

void KivLiveValues::Start() {
  WidgetAs<gui::CLineChart>(page_[Id::TemperatureChart])->StartRefreshTimer(kTicksPerSecond);
  SetKivFanAnimation(true);
  AdvanceKivDecorationFrames(0);
  // The first decoration keeps the time for both.
  CAnimatedImage& leader = *WidgetAs<CAnimatedImage>(page_[kDecorations[0].id]);
  leader.SetAnimationMode(CAnimatedImage::Mode::Medium);
  leader.SetTickCallback([this](uint64_t ticks) { AdvanceKivDecorationFrames(ticks); });
  leader.SetRunning(true);
}

void KivLiveValues::Stop() {
  SetKivFanAnimation(false);
  WidgetAs<CAnimatedImage>(page_[kDecorations[0].id])->SetRunning(false);
  AdvanceKivDecorationFrames(0);
}

void KivLiveValues::RefreshKivHardwareValues() {
  if (!IsCurrentPage(session_, &page_)) return;
  Row& row = rows_[position_];
  row.rpm = ShowReading(session_.engine().values().cache, *row.label, row.value).value_or(row.rpm);
  position_ = (position_ + 1) % rows_.size();
  if (position_ != 0) return;
  SetKivFanAnimation(true);
  AddTemperatureSample();
}

void KivLiveValues::AddTemperatureSample() {
  const int64_t degrees = ReadBoardSensor(BoardSensor::CpuTemperature);
  WidgetAs<gui::CLineChart>(page_[Id::TemperatureChart])
      ->AddSample(std::clamp<int64_t>(degrees, 0, kHottestSample));
  ShowReading(session_.engine().values().cache, page_[Id::CpuTemperature],
              BoardValue::CpuTemperature);
}

void KivLiveValues::SetKivFanAnimation(bool run) {
  for (const Row& row : rows_) {
    if (row.fan_image == nullptr) continue;
    CAnimatedImage& image = *WidgetAs<CAnimatedImage>(*row.fan_image);
    image.SetStillImageId(row.rpm == 0 ? pictures::kStillFan : 0);
    image.SetAnimationMode(row.rpm < kFastFanRpm ? CAnimatedImage::Mode::LargeFan
                                                 : CAnimatedImage::Mode::SmallFan);
    image.SetRunning(run && row.rpm != 0);
  }
}

void KivLiveValues::AdvanceKivDecorationFrames(uint64_t frame) {
  for (const Decoration& decoration : kDecorations) {
    WidgetAs<CAnimatedImage>(page_[decoration.id])
        ->SetStillImageId(decoration.first_frame + frame % kDecorationFrames);
  }
}

}  // namespace vorq::screens
