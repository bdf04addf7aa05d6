#include "screens/zuvo/zuvo_layout.h"

#include "base/format.h"
#include "contracts/fan_curve.h"
#include "gui/widgets/fan_curve_layout.h"
#include "gui/widgets/switch.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/model/page_table.h"
#include "screens/model/restyle.h"
#include "screens/theme.h"
#include "strings/zuvo.h"

namespace vorq::screens {
namespace {

using enum gui::AttrTag;
using enum gui::WidgetType;
using gui::kFanPlaneHeight;
using gui::kFanPlaneWidth;
using Id = ZuvoId;

// The arrow keys and Tab follow this order.
constexpr PageTableRow kPage[] = {
    {Id::Root, kNoParent, SlidePageContainer},
    {Id::Header, Id::Root, StateImage},
    {Id::HeaderRule, Id::Root, StateImage},
    {Id::Emblem, Id::Root, StateImage},
    {Id::Wordmark, Id::Root, StateImage},
    {Id::Icon, Id::Root, StateImage},
    {Id::Title, Id::Root, Label, strings::kZuvoTitle},
    {Id::Help, Id::Root, Label, strings::kZuvoHelp},

    {Id::FanPanel, Id::Root, StateImage},
    {Id::CpuButton, Id::Root, PushButton, strings::kZuvoCpuFan},
    {Id::CpuMark, Id::Root, StateImage},
    {Id::ChassisButton, Id::Root, PushButton, strings::kZuvoChassisFan},
    {Id::ChassisMark, Id::Root, StateImage},
    {Id::FanRule, Id::Root, StateImage},
    {Id::OptimizeAll, Id::Root, PushButton, strings::kZuvoOptimizeAll},

    {Id::CurvePanel, Id::Root, StateImage},
    {Id::Plot, Id::Root, StateImage},
    {Id::CpuCurve, Id::Root, FanCurveContainer},
    {Id::ChassisCurve, Id::Root, FanCurveContainer},
    {Id::Veil, Id::Root, StateImage},
    {Id::DcLabel, Id::Root, Label, strings::kZuvoDc},
    {Id::DriveSwitch, Id::Root, Switch},
    {Id::PwmLabel, Id::Root, Label, strings::kZuvoPwm},
    {Id::FanOffToggle, Id::Root, ImageButton},
    {Id::FanOffLabel, Id::Root, Label, strings::kZuvoFanOff},
    {Id::Standard, Id::Root, PushButton, strings::kZuvoStandard},
    {Id::Silent, Id::Root, PushButton, strings::kZuvoSilent},
    {Id::Turbo, Id::Root, PushButton, strings::kZuvoTurbo},
    {Id::FullSpeed, Id::Root, PushButton, strings::kZuvoFullSpeed},
    {Id::Manual, Id::Root, PushButton, strings::kZuvoManual},
    {Id::StandardMark, Id::Root, StateImage},
    {Id::SilentMark, Id::Root, StateImage},
    {Id::TurboMark, Id::Root, StateImage},
    {Id::FullSpeedMark, Id::Root, StateImage},
    {Id::ManualMark, Id::Root, StateImage},

    {Id::Footer, Id::Root, StateImage},
    {Id::FooterRule, Id::Root, StateImage},
    {Id::Undo, Id::Root, PushButton, strings::kZuvoUndo},
    {Id::Apply, Id::Root, PushButton, strings::kZuvoApply},
    {Id::Exit, Id::Root, PushButton, strings::kExitEsc},
};

// The curve panel's place, and that of the plane within it.
constexpr gfx::Point kPanel{280, 200};
constexpr gfx::Point kPlane{92, 80};
constexpr int kPointSide = 21;

constexpr int kGridCells = 10;
constexpr int kFullScale = 100;  // Degrees, and percent.
constexpr int kAxisStep = 20;
constexpr gfx::Size kAxisLabel{48, 20};
constexpr int kAxisGap = 8;

constexpr gfx::Size kProfileButton{120, 40};
constexpr int kProfileTop = 584;
constexpr int kProfileMarkTop = kProfileTop + kProfileButton.height + 4;
constexpr int kMarkThickness = 3;
constexpr int ProfileLeft(int position) { return 296 + position * (kProfileButton.width + 8); }

constexpr gfx::Color kVeil = 0x601E2229;

constexpr Style kPanelFill[] = {{BackgroundColor, theme::kPanel}};
constexpr Style kRule[] = {{BackgroundColor, theme::kRule}};
constexpr Style kMark[] = {{BackgroundColor, theme::kAccent}};
constexpr Style kOptionText[] = {theme::kBodyText, theme::kMiddle};
constexpr Style kFanButton[] = {
    theme::kButton,
    Sized(168, 40),
    {BackgroundColor, theme::kPanel},
    {BackgroundHover, theme::kHover},
};
constexpr Style kProfile[] = {theme::kButton, Sized(kProfileButton.width, kProfileButton.height)};
constexpr Style kProfileMark[] = {Sized(kProfileButton.width, kMarkThickness), kMark};
constexpr Style kFooterButton[] = {theme::kButton, {Width, 152}};

constexpr LayoutRow kLayout[] = {
    {Id::Root, {theme::kPage}},
    {Id::Header, {Box(0, 0, 1024, 80), kPanelFill}},
    {Id::HeaderRule, {Box(0, 79, 1024, 1), kRule}},
    {Id::Emblem, {PictureBox(24, 26, 28, 28), {ImageId, pictures::kEmblem}}},
    {Id::Wordmark, {PictureBox(60, 28, 104, 24), {ImageId, pictures::kWordmark}}},
    {Id::Icon, {PictureBox(88, 100, 28, 28), {ImageId, pictures::kFanControl}}},
    {Id::Title, {Box(130, 100, 761, 28), theme::kTitleText, theme::kMiddle}},
    {Id::Help, {Box(130, 132, 814, 60), theme::kBodyText, {ForegroundColor, theme::kSoftText}}},

    {Id::FanPanel, {Box(80, 200, 184, 448), kPanelFill}},
    {Id::CpuButton, {At(88, 216), kFanButton}},
    {Id::CpuMark, {Box(80, 216, kMarkThickness, 40), kMark}},
    {Id::ChassisButton, {At(88, 264), kFanButton}},
    {Id::ChassisMark, {Box(80, 264, kMarkThickness, 40), kMark}},
    {Id::FanRule, {Box(88, 568, 168, 1), kRule}},
    {Id::OptimizeAll, {At(88, kProfileTop), theme::kButton, Sized(168, 40)}},

    {Id::CurvePanel, {At(kPanel.x, kPanel.y), Sized(664, 448), kPanelFill}},
    {Id::Plot,
     {Box(kPanel.x + kPlane.x, kPanel.y + kPlane.y, kFanPlaneWidth, kFanPlaneHeight),
      {BackgroundColor, theme::kField}}},
    {Id::GridLine, {kRule}},
    {Id::AxisLabel, {theme::kCaptionText, theme::kCentred}},
    {Id::Point, {{ImageId, pictures::kFanPoint}, {ImageIdHover, pictures::kFanPointHover}}},
    {Id::Veil, {{BackgroundColor, kVeil}}},
    {Id::DcLabel, {Box(kPanel.x + kPlane.x, 224, 28, 24), kOptionText}},
    {Id::DriveSwitch,
     {At(kPanel.x + kPlane.x + 28, 224), theme::kSwitch, {SwitchMode, gui::SwitchMode::NoLabels}}},
    {Id::PwmLabel, {Box(kPanel.x + kPlane.x + 134, 224, 56, 24), kOptionText}},
    {Id::FanOffToggle,
     {PictureBox(664, 227, 18, 18),
      {ImageId, pictures::kTickBox},
      {ImageIdFocused, pictures::kTickBoxActive},
      {ImageIdHover, pictures::kTickedBox},
      {ImageIdHoverFocused, pictures::kTickedBoxActive}}},
    {Id::FanOffLabel, {Box(692, 224, 236, 24), kOptionText}},
    {Id::Standard, {At(ProfileLeft(0), kProfileTop), kProfile}},
    {Id::Silent, {At(ProfileLeft(1), kProfileTop), kProfile}},
    {Id::Turbo, {At(ProfileLeft(2), kProfileTop), kProfile}},
    {Id::FullSpeed, {At(ProfileLeft(3), kProfileTop), kProfile}},
    {Id::Manual, {At(ProfileLeft(4), kProfileTop), kProfile}},
    {Id::StandardMark, {At(ProfileLeft(0), kProfileMarkTop), kProfileMark}},
    {Id::SilentMark, {At(ProfileLeft(1), kProfileMarkTop), kProfileMark}},
    {Id::TurboMark, {At(ProfileLeft(2), kProfileMarkTop), kProfileMark}},
    {Id::FullSpeedMark, {At(ProfileLeft(3), kProfileMarkTop), kProfileMark}},
    {Id::ManualMark, {At(ProfileLeft(4), kProfileMarkTop), kProfileMark}},

    {Id::Footer, {Box(0, 688, 1024, 80), kPanelFill}},
    {Id::FooterRule, {Box(0, 688, 1024, 1), kRule}},
    {Id::Undo, {At(472, 710), kFooterButton}},
    {Id::Apply, {At(632, 710), kFooterButton}},
    {Id::Exit, {At(792, 710), kFooterButton}},
};

PageItemNode& AddElement(PageItemNode& parent, Id id, gui::WidgetType type) {
  PageItemNode& node = AppendChildItem(parent, id, type);
  ApplyLayoutTable(node);
  return node;
}

// The chart's parts are placed in real pixels: its lines stay thin, and its points round.
void Place(PageItemNode& node, const gfx::Rect& box) {
  node.attributes.insert(
      node.attributes.end(),
      {{X, box.left}, {Y, box.top}, {Width, box.Width()}, {Height, box.Height()}});
}

void AddGridLines(PageItemNode& plot) {
  const auto [width, height] = gui::FanPlane();
  for (int line = 0; line <= kGridCells; ++line) {
    const int x = line * (width - 1) / kGridCells;
    const int y = line * (height - 1) / kGridCells;
    Place(AddElement(plot, Id::GridLine, StateImage), gfx::Rect::FromSize(x, 0, 1, height));
    Place(AddElement(plot, Id::GridLine, StateImage), gfx::Rect::FromSize(0, y, width, 1));
  }
}

void AddAxisLabels(PageItemNode& panel) {
  const auto add = [&panel](int x, int y, String text) {
    PageItemNode& label = AddElement(panel, Id::AxisLabel, Label);
    AddStyles(label, {Box(kPlane.x + x, kPlane.y + y, kAxisLabel.width, kAxisLabel.height)});
    SetItemText(label, std::move(text));
  };
  for (int value = 0; value <= kFullScale; value += kAxisStep) {
    const int x = value * kFanPlaneWidth / kFullScale;
    const int y = (kFullScale - value) * kFanPlaneHeight / kFullScale;
    add(x - kAxisLabel.width / 2, kFanPlaneHeight + kAxisGap, Format(u"%d\u00B0C", value));
    add(-kAxisLabel.width, y - kAxisLabel.height / 2, Format(u"%d%%", value));
  }
}

// A point is placed by its corner, so an editor reaches half a point beyond the plane.
void LayOutEditors(PageItemNode& page) {
  const int side = gui::ScaledY(kPointSide);
  const int margin = side / 2;
  const auto [width, height] = gui::FanPlane();
  const gfx::Rect area = gfx::Rect::FromSize(gui::ScaledX(kPanel.x + kPlane.x),
                                             gui::ScaledY(kPanel.y + kPlane.y), width, height)
                             .Inflated(margin);
  Place(page[Id::Veil], area);
  for (const Id id : {Id::CpuCurve, Id::ChassisCurve}) {
    PageItemNode& editor = page[id];
    editor.attributes = {{CurveOffsetX, margin}, {CurveOffsetY, margin}};
    Place(editor, area);
    while (editor.children.size() < FanCurve::kPoints) {
      PageItemNode& point = AddElement(editor, Id::Point, PushButton);
      Place(point, {0, 0, side, side});
      point.Own().focusable = false;
    }
  }
}

}  // namespace

NodeRef BuildZuvoPageTree() {
  NodeRef page = BuildItemTree(kPage, kLayout);
  AddGridLines((*page)[Id::Plot]);
  AddAxisLabels((*page)[Id::CurvePanel]);
  LayOutEditors(*page);
  return page;
}

}  // namespace vorq::screens
