// Draws every control in every state, to build/native/screens/controls.png.
#include <set>

#include "control_fixture.h"
#include "fake/display.h"
#include "gui/widgets/animated_image.h"
#include "gui/widgets/clock.h"
#include "gui/widgets/combo_box.h"
#include "gui/widgets/dial_gauge.h"
#include "gui/widgets/edit_box.h"
#include "gui/widgets/fan_curve_container.h"
#include "gui/widgets/fan_curve_layout.h"
#include "gui/widgets/hover_image_button.h"
#include "gui/widgets/item_button.h"
#include "gui/widgets/label.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/picker.h"
#include "gui/widgets/progress_bar.h"
#include "gui/widgets/push_button.h"
#include "gui/widgets/state_image.h"
#include "gui/widgets/switch.h"
#include "pictures/ids.h"

namespace vorq::gui {
namespace {

constexpr gfx::Color kAccent = 0xFF1CECFE;
constexpr gfx::Color kAmber = 0xFFF2B700;
constexpr gfx::Color kGrey = 0xFF9E9E9E;
// Themed binds these to every widget, so widgets of one look share one palette. Hover uses amber
// whether or not the widget also has focus, so the accent colour stands for focus alone.
constexpr AttrRecord kTheme[] = {
    {AttrTag::FontSize, 16},
    {AttrTag::ForegroundColor, gfx::kWhite},
    {AttrTag::ForegroundFocused, kAccent},
    {AttrTag::ForegroundHover, kAmber},
    {AttrTag::ForegroundHoverFocused, kAmber},
    {AttrTag::ForegroundDisabled, kGrey},
    {AttrTag::OutlineNormal, kGrey},
    {AttrTag::OutlineFocused, kAccent},
    {AttrTag::ListBackgroundFocused, 0xFF2B4C55},
};
// Left to right, the order of the columns on the sheet. Row can find no more distinct pictures
// than there are entries here, so a `looks` above 4 could not be met.
constexpr Look kColumns[] = {Look::Normal, Look::Hover, Look::Focused, Look::Disabled};

class SheetTest : public ControlTest {
 protected:
  // Creates the widget on the page and binds its geometry, the shared theme, the caller's
  // attributes and Focusable, in that order. Every control on the sheet is made here except the
  // point images of the fan curve.
  template <typename Widget>
  Widget& Themed(int x, int y, gfx::Size size, std::initializer_list<AttrRecord> more) {
    std::vector<AttrRecord> attributes{{AttrTag::X, x},
                                       {AttrTag::Y, y},
                                       {AttrTag::Width, size.width},
                                       {AttrTag::Height, size.height}};
    attributes.insert(attributes.end(), std::begin(kTheme), std::end(kTheme));
    attributes.insert(attributes.end(), more);
    attributes.emplace_back(AttrTag::Focusable, true);
    auto& widget = Create<Widget>(Page());
    Bind(widget, attributes);
    return widget;
  }

  // One widget in each look, of which at least `looks` must differ on the screen.
  template <typename Widget>
  void Row(size_t looks, gfx::Size size, std::initializer_list<AttrRecord> attributes,
           ValueType type = {}, const Value& value = {}, const Descriptor& descriptor = {}) {
    // Equal pictures collapse into one entry, so the size of the set is the number of looks that
    // differ. If hover and disabled both draw like normal and only focused differs, four columns
    // give a size of 2.
    std::set<std::vector<uint32_t>> seen;
    int x = 24;
    for (const Look look : kColumns) {
      auto& widget = Themed<Widget>(x, y_, size, attributes);
      Fill(widget, type, value, descriptor);
      // Normal matches none of these lines. Hover and focus go through the widget's own event
      // handlers, while disabled is set as a state. Nothing is undone afterwards, so the
      // screenshot still holds all four looks.
      if (look == Look::Hover) widget.OnPointerEnter({});
      if (look == Look::Focused) widget.OnFocusGained();
      if (look == Look::Disabled) widget.SetState(WidgetState::Disabled);
      // The numbers that placed the widget serve as screen coordinates here, so the page has to
      // start at the screen's origin.
      seen.insert(Pixels(gfx::Rect::FromSize(x, y_, size.width, size.height)));
      // Columns start at 24, 272, 520 and 768. A widget wider than 248 would run into the next
      // column and spoil the comparison.
      x += 248;
    }
    // An expectation rather than an assertion, so the later rows and the screenshot are still made
    // when one row fails. The y in the message tells which row it was.
    EXPECT_GE(seen.size(), looks) << "in the row at y = " << y_;
    // The next row starts 4 pixels below this one, so the order of the Row calls is the order on
    // the sheet: after the first row of height 24, y_ goes from 16 to 44.
    y_ += size.height + 4;
  }

  // Returns the colours row by row, with the right and bottom edges left out, so areas of equal
  // size compare pixel for pixel. Settle runs first because callers have just changed a widget.
  std::vector<uint32_t> Pixels(const gfx::Rect& area) {
    Settle();
    std::vector<uint32_t> pixels;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) pixels.push_back(firmware.display().Pixel(x, y));
    }
    return pixels;
  }

  void AddTextRows() {
    constexpr gfx::Size kSize{220, 32};
    constexpr ValueType kText = ValueType::String;
    Row<CLabel>(4, {220, 24}, {}, kText, u"Label");
    Row<CLinkLabel>(4, {220, 24}, {}, kText, u"Link label");
    Row<CPushButton>(4, kSize,
                     {{AttrTag::DrawBody, true},
                      {AttrTag::DrawOutline, true},
                      {AttrTag::LabelHAlign, 1},
                      {AttrTag::LabelVAlign, 1}},
                     kText, u"Push button");
    Row<CItemButton>(4, kSize,
                     {{AttrTag::IconMode, 1},
                      {AttrTag::IconSize, 18},
                      {AttrTag::IconId, pictures::kClockButton},
                      {AttrTag::SecondaryIconId, pictures::kCurvePoint},
                      {AttrTag::SecondaryIconInZoneId, pictures::kCurvePointActive}},
                     kText, u"Item button");
    Row<CComboBox>(4, kSize,
                   {{AttrTag::InsetX, 4},
                    {AttrTag::InsetY, 4},
                    {AttrTag::LabelX, 6},
                    {AttrTag::DropButtonWidth, 16},
                    {AttrTag::DropButtonHeight, 16},
                    {AttrTag::ImageId, pictures::kDropDown}},
                   ValueType::OneOf, uint64_t{1}, NumberedOptions(3));
    Row<CEditBox>(4, kSize, {{AttrTag::LabelX, 10}, {AttrTag::LabelHAlign, 1}}, ValueType::U8,
                  uint64_t{42}, NumberDescriptor{0, 255, 1});
    // Three of the four columns must differ, so one pair may look alike in this row and the next.
    Row<CTimePicker>(3, {220, 24}, {}, ValueType::Time, EFI_TIME{});
    // Gets no type, value or descriptor, so Fill receives the empty defaults.
    Row<CClock>(3, {170, 36}, {{AttrTag::IconId, pictures::kClockButton}});
  }

  void AddPictureRows() {
    // None of these pictures is for hover, yet four looks are demanded, so hover has to show in
    // some other way.
    Row<CSwitch>(4, {96, 24},
                 {{AttrTag::SwitchOnId, pictures::kSwitchOn},
                  {AttrTag::SwitchOffId, pictures::kSwitchOff},
                  {AttrTag::SwitchOnIdFocused, pictures::kSwitchOnActive},
                  {AttrTag::SwitchOffIdFocused, pictures::kSwitchOffActive},
                  {AttrTag::SwitchOnIdDisabled, pictures::kSwitchOnDisabled},
                  {AttrTag::SwitchOffIdDisabled, pictures::kSwitchOffDisabled}},
                 ValueType::Boolean, uint64_t{1});
    // Only focus has a picture of its own, so just two looks are asked for. The labeled image
    // below does the same with hover, and the progress bar with its disabled background.
    Row<CImageButton>(2, {60, 30},
                      {{AttrTag::ImageId, pictures::kStepUp},
                       {AttrTag::ImageIdFocused, pictures::kStepUpActive}});
    Row<CLabeledImage>(2, {95, 30},
                       {{AttrTag::ImageId, pictures::kPickerButton},
                        {AttrTag::ImageIdHover, pictures::kCurvePoint}},
                       ValueType::String, u"Legend");
    Row<CProgressBar>(
        2, {220, 12},
        {{AttrTag::BackgroundColor, 0xFF2B2C2D}, {AttrTag::BackgroundDisabled, kGrey}},
        ValueType::U32, uint64_t{60});
  }

  void AddFanCurve(int x, int y) {
    FanCurveBlock block{};
    block.manual = {{0, 100, 200, 300, 371}, {200, 180, 150, 80, 10}};
    // The offsets of 7 are half the 14-pixel side of the point images added below.
    auto& editor = Themed<CFanCurveContainer>(x, y, {kFanPlaneWidth, kFanPlaneHeight},
                                              {{AttrTag::FanCurve, &block},
                                               {AttrTag::CurveOffsetX, 7},
                                               {AttrTag::CurveOffsetY, 7},
                                               {AttrTag::BackgroundColor, 0xFF1E2229}});
    // One image per point of the curve, placed in the editor's content. They are added before
    // SetPointPositions, which deals with the points as a whole.
    for (size_t i = 0; i < FanCurve::kPoints; ++i) {
      Add<CStateImage>(
          {{AttrTag::Width, 14}, {AttrTag::Height, 14}, {AttrTag::ImageId, pictures::kCurvePoint}},
          *editor.GetContent());
    }
    editor.SetCurveMode(FanProfile::Manual);
    // Differs from the block's manual curve in the third point alone, which goes from (200, 150)
    // to (240, 110).
    editor.SetPointPositions({{0, 100, 240, 300, 371}, {200, 180, 110, 80, 10}});
  }

  // Has to follow the rows: it places everything relative to y_, which is 396 after the twelve
  // rows, and does not advance it. These controls have no expectations and are there for the
  // screenshot.
  void AddLargeControls() {
    AddFanCurve(8, y_);
    // The two angles span 405 - 135 = 270, with the end given beyond 360 so that it stays above
    // the start.
    Fill(Themed<CDialGauge>(520, y_, {200, 200},
                            {{AttrTag::DialFaceId, pictures::kDialFace},
                             {AttrTag::DialNeedleId, pictures::kDialNeedle},
                             {AttrTag::DialOverlayId, pictures::kDialHub},
                             {AttrTag::DialStartAngle, 135},
                             {AttrTag::DialEndAngle, 405}}),
         ValueType::U16, uint64_t{300});
    Themed<CAnimatedImage>(24, y_ + 260, {48, 48}, {});
    Themed<CHoverImageButton>(96, y_ + 270, {60, 30}, {{AttrTag::ImageId, pictures::kStepDown}});

    // Sits 4 pixels under the 200-pixel dial and ends at x = 760, 10 short of the combo box.
    auto& picker = Themed<CDatePicker>(520, y_ + 204, {240, 30},
                                       {{AttrTag::AutoHeight, true},
                                        {AttrTag::MarginX, 10},
                                        {AttrTag::GapX, 10},
                                        {AttrTag::PickerFieldWidth, 60},
                                        {AttrTag::PickerFieldHeight, 30},
                                        {AttrTag::PickerUpId, pictures::kStepUp},
                                        {AttrTag::PickerDownId, pictures::kStepDown},
                                        {AttrTag::PickerSetId, pictures::kPickerButton},
                                        {AttrTag::PickerCancelId, pictures::kPickerButton}});
    Fill(picker, ValueType::Date, EFI_TIME{2024, 3, 7, 0, 0, 0, 0, 0, 0, 0, 0});
    // Sent after the date is filled in, so the key meets a picker that already has a value.
    picker.OnKey(KeyAction::Enter);

    auto& combo = Themed<CComboBox>(
        770, y_, {220, 32},
        {{AttrTag::InsetY, 4}, {AttrTag::LabelX, 10}, {AttrTag::ListForeground, gfx::kWhite}});
    // The twelve options go in before Open, so the list has its entries when it opens.
    Fill(combo, ValueType::OneOf, uint64_t{2}, NumberedOptions(12));
    combo.Open();
  }

 private:
  // Top of the next row, shared by the Add methods. Each test gets a fresh fixture and so starts
  // at 16 again.
  int y_ = 16;
};

TEST_F(SheetTest, TheLooksOfEachControlCanBeToldApart) {
  Page().SetBackgroundColor(0xFF14171C);
  // This point is to the right of all the controls: the last column ends at 768 + 220 = 988 and
  // the open combo box's field at 990.
  MoveTo({1000, 740});
  AddTextRows();
  AddPictureRows();
  AddLargeControls();
  SaveScreenshot("controls");
}

}  // namespace
}  // namespace vorq::gui
