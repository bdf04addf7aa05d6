#include "screens/kiv/kiv_layout.h"

#include "gui/widgets/containers/flow_layout.h"
#include "gui/widgets/containers/page_container.h"
#include "gui/widgets/line_chart.h"
#include "screens/theme.h"

namespace vorq::screens {
namespace {

using enum gui::AttrTag;
using Id = KivId;

constexpr gui::LineChartRecord kTemperatureChart = {.full_scale = 100};
constexpr gui::LineChartRecord kFanCurveChart = {.draws_fan_curve = true};

constexpr Style kBar[] = {{BackgroundColor, theme::kPanel}};
constexpr Style kRule[] = {{BackgroundColor, theme::kRule}};
constexpr Style kCard[] = {kBar, {FocusWrapMode, gui::FocusWrapMode::LeaveAtEnds}};
constexpr Style kHeading[] = {theme::kHeadingText, theme::kMiddle};
constexpr Style kLine[] = {theme::kBodyText, theme::kMiddle};
constexpr Style kDeviceLine[] = {kLine, {FontSize, theme::kSmallSize}};
constexpr Style kNote[] = {theme::kCaptionText, {FontSize, 12}};
constexpr Style kReading[] = {kLine, {FontSize, 24}, {FontFile, gui::kLightFont}};
constexpr Style kHintedShortcut[] = {theme::kShortcutButton, {ReportHover, true}};
constexpr Style kCardButton[] = {theme::kButton, {BackgroundColor, theme::kRule}};
constexpr Style kTuningButton[] = {theme::kQuietButton,
                                   theme::kCentred,
                                   {BackgroundColor, theme::kBackground},
                                   {BackgroundHover, theme::kRule}};
constexpr Style kArrow[] = {kTuningButton, {IconMode, 1}, {IconSize, 28}};

constexpr LayoutRow kLayout[] = {
    {Id::Root, {theme::kPage}},

    {Id::Header, {Box(0, 0, 1024, 80), kBar}},
    {Id::TopDecoration, {Box(654, 0, 370, 80)}},
    {Id::BoardImage, {PictureBox(24, 12, 28, 28), {ImageId, pictures::kEmblem}}},
    {Id::Wordmark, {PictureBox(60, 14, 104, 24), {ImageId, pictures::kWordmark}}},
    {Id::ModeName,
     {Box(180, 9, 460, 36), kReading, {FontSize, 20}, {ForegroundColor, theme::kSoftText}}},
    {Id::HeaderRule, {Box(0, 79, 1024, 1), kRule}},
    {Id::LanguageButton, {At(26, 47), kHintedShortcut, {IconId, pictures::kLanguage}}},
    {Id::Clock, {At(848, 22), theme::kClock}},

    {Id::CardTitle, {Box(13, 8, 271, 24), kHeading}},

    {Id::InformationCard, {Box(12, kKivCardsTop, 307, 176), kCard}},
    {Id::ModelLine, {Box(13, 38, 288, 24), kLine, {FontFile, gui::kMediumFont}}},
    {Id::CpuName, {Box(13, 64, 288, 44), kLine}},
    {Id::SpeedLine, {Box(13, 114, 288, 24), kLine}},
    {Id::MemoryLine, {Box(13, 138, 288, 24), kLine}},

    {Id::TemperatureCard, {Box(327, kKivCardsTop, 192, 176), kCard}},
    {Id::TemperatureChart,
     {Box(13, 76, 166, 87),
      {ChartRecord, &kTemperatureChart},
      {ImageId, pictures::kTemperatureGrid}}},
    {Id::CpuTemperature, {Box(13, 36, 166, 34), kReading}},

    {Id::VoltageCard, {Box(527, kKivCardsTop, 180, 176), kCard}},
    {Id::CoreVoltageTitle, {Box(13, 8, 164, 24), kHeading}},
    {Id::CoreVoltage, {Box(13, 36, 160, 34), kReading}},
    {Id::BoardTemperatureTitle,
     {Box(13, 84, 160, 42), theme::kHeadingText, {LabelVAlign, theme::Align::End}}},
    {Id::BoardTemperature, {Box(13, 131, 160, 34), kReading}},

    {Id::DramCard, {Box(12, 276, 307, 182), kCard}},
    {Id::DimmLines, {Box(13, 38, 288, 56)}},
    {Id::DimmLine, {Sized(288, 26), kDeviceLine}},
    {Id::ProfileTitle, {Box(13, 106, 100, 36), kHeading}},
    {Id::ProfileList, {At(121, 106), theme::kComboBox, {Width, 176}, {FontSize, theme::kBodySize}}},
    {Id::ProfileName, {Box(13, 146, 281, 24), theme::kCaptionText, theme::kMiddle}},

    {Id::SataCard, {Box(327, 276, 380, 182), kCard}},
    {Id::SataLines, {Box(13, 38, 360, 136)}},
    {Id::SataLine, {Sized(360, 26), kDeviceLine}},

    {Id::FanCard, {Box(12, 466, 695, 210), kCard}},
    {Id::CpuFanRow, {Box(13, 64, 170, 56), {FocusWrapMode, gui::FocusWrapMode::LeaveAtEnds}}},
    {Id::ChassisFanRow, {Box(190, 64, 170, 56), {FocusWrapMode, gui::FocusWrapMode::LeaveAtEnds}}},
    {Id::FanImage, {PictureBox(0, 4, 48, 48)}},
    {Id::FanLabel, {Box(60, 6, 110, 20), theme::kCaptionText, theme::kMiddle}},
    {Id::FanSpeed, {Box(60, 26, 110, 26), kReading, {FontSize, 20}}},
    {Id::ZuvoButton, {kCardButton, Box(13, 152, 281, 34), {ReportHover, true}}},
    {Id::PreviewTitle, {Box(388, 8, 236, 24), theme::kCaptionText, theme::kMiddle}},
    {Id::FanPreview,
     {Box(371, 29, 270, 169),
      {CurveOffsetX, 17},
      {CurveOffsetY, 13},
      {ChartRecord, &kFanCurveChart},
      {ImageId, pictures::kFanPreviewGrid}}},
    {Id::FullSpeedMark, {Box(632, 35, 56, 16), kNote}},
    {Id::StandstillMark, {Box(632, 174, 56, 16), kNote}},
    {Id::ColdMark, {Box(388, 189, 56, 16), kNote}},
    {Id::HotMark, {Box(568, 189, 56, 16), kNote, {LabelHAlign, theme::Align::End}}},

    {Id::TuningCard, {Box(715, kKivCardsTop, 297, kTuningCardHeight), kCard}},
    {Id::TuningHint, {Box(13, 34, 275, 58), kNote}},
    {Id::TuningEmblem, {PictureBox(13, 98, 72, 72), {ImageId, pictures::kTuningNormal}}},
    {Id::QuietLabel, {Box(104, 90, 180, 18), kNote, {ForegroundColor, theme::kSoftText}}},
    {Id::PerformanceLabel, {Box(104, 118, 180, 18), kNote, {ForegroundColor, theme::kSoftText}}},
    {Id::EnergyLabel, {Box(104, 146, 180, 18), kNote, {ForegroundColor, theme::kSoftText}}},
    {Id::TuningBars, {Box(104, 90, 180, 84), {ImageId, pictures::kBarsNormal}}},
    {Id::PreviousTuning, {Box(13, 184, 32, 32), kArrow, {IconId, pictures::kPreviousChoice}}},
    {Id::TuningName,
     {Box(47, 184, 203, 32), kTuningButton, {FontSize, 16}, {FontFile, gui::kMediumFont}}},
    {Id::NextTuning, {Box(252, 184, 32, 32), kArrow, {IconId, pictures::kNextChoice}}},

    {Id::BootCard, {Box(715, kKivCardsTop + kBootCardOffset, 297, kBootCardHeight), kCard}},
    {Id::BootTitle, {Box(13, 8, 170, 24), kHeading}},
    {Id::BootHint, {Box(13, 40, 275, 20), kNote}},
    {Id::SwitchAllButton, {kCardButton, Box(184, 9, 100, 24), {FontSize, 12}}},
    {Id::BootList, {Box(13, 66, 271, kBootListHeight), {Orientation, 0}, {Spacing, 4}}},
    {Id::BootEntry,
     {Sized(271, 44),
      theme::kQuietButton,
      {FontSize, theme::kSmallSize},
      {ForegroundColor, theme::kText},
      {BackgroundColor, theme::kRule},
      {BackgroundHover, theme::kButtonFace},
      {IconMode, 1},
      {IconSize, 40}}},

    {Id::BootMenuButton, {kCardButton, Box(715, 641, 297, 35)}},

    {Id::Footer, {Box(0, 688, 1024, 80), kBar}},
    {Id::BottomDecoration, {Box(0, 688, 370, 80)}},
    {Id::FooterRule, {Box(0, 688, 1024, 1), kRule}},
    {Id::VersionLine,
     {Box(0, 738, 1024, 24), theme::kCaptionText, {FontSize, 14}, theme::kCentred}},
    {Id::BottomBar, {Box(0, 700, 1018, 28), {FlowMode, gui::FlowMode::FromBottomRight}}},
    {Id::BarSeparator, {Sized(1, 28), {BackgroundColor, theme::kOutline}}},
    {Id::DefaultButton, {theme::kShortcutButton, {IconId, pictures::kHistory}}},
    {Id::SaveButton, {theme::kShortcutButton, {IconId, pictures::kSaveAndExit}}},
    {Id::AdvancedButton, {theme::kShortcutButton, {IconId, pictures::kAdvancedMode}}},
    {Id::FaqButton, {kHintedShortcut, {IconId, pictures::kSearch}}},
};

}  // namespace

LayoutTable KivLayout() { return kLayout; }

}  // namespace vorq::screens
