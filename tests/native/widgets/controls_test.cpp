// Labels, buttons, pictures, the switch and the indicators.
#include "control_fixture.h"
#include "gui/widgets/animated_image.h"
#include "gui/widgets/dial_gauge.h"
#include "gui/widgets/hover_image_button.h"
#include "gui/widgets/item_button.h"
#include "gui/widgets/label.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/progress_bar.h"
#include "gui/widgets/push_button.h"
#include "gui/widgets/state_image.h"
#include "gui/widgets/switch.h"
#include "pictures/ids.h"

namespace vorq::gui {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Puts one control at a time through clicks, keys, state changes and elapsed time, and compares
// its reports, geometry or pictures with exact expectations. Most controls share the box kBox, 200
// wide and 40 high, so click positions in the tests can be read against its edges, and kElsewhere
// is a point outside it. Where a test sets up state first, it clears the reports before the part
// it measures.
constexpr gfx::Rect kBox{100, 100, 300, 140};
constexpr gfx::Point kElsewhere{700, 600};

TEST_F(ControlTest, ALabelFitsItsTextAndAnEmptyValueClearsIt) {
  auto& label = AddAt<CLabel>(kBox, {{AttrTag::AutoHeight, true}, {AttrTag::MinHeight, 40}});
  Fill(label, ValueType::String, u"One");
  EXPECT_EQ(label.GetView().GetHeight(), 40);
  label.SetValue(u"One\nTwo\nThree");
  EXPECT_EQ(label.GetView().GetHeight(), label.GetContent()->GetHeight());
  EXPECT_GT(label.GetView().GetHeight(), 60);
  // An empty text beats the minimum height: the label shrinks to 0 and not to 40.
  label.SetValue(u"");
  EXPECT_EQ(label.GetView().GetHeight(), 0);

  auto& fixed = AddAt<CLabel>(kBox, {{AttrTag::Focusable, false}});
  Fill(fixed, ValueType::String, u"Stale");
  fixed.SetValue(u"");
  EXPECT_EQ(TextOf(fixed), "");
  Click(fixed.GetView());
  EXPECT_THAT(TakeActions(), ElementsAre(ItemAction::LabelClick));
}

TEST_F(ControlTest, APushButtonReportsAsItsAttributesSay) {
  using enum ItemAction;
  struct Case {
    // The list refers to an array that lives as long as the call that builds the Case. Storing
    // cases for later use would leave it pointing at nothing.
    std::initializer_list<AttrRecord> attributes;
    std::vector<ItemAction> actions;
  };
  auto& other = AddAt<CWidget>({600, 500, 800, 700});
  // The focus starts elsewhere, so that the click on the button has a focus change to report, and
  // the click back on `other` takes it away again.
  Focus(other);
  const auto run = [&](const Case& entry) {
    auto& button = AddAt<CPushButton>(kBox, entry.attributes);
    Click(button.GetView());
    Click(other.GetView());
    EXPECT_EQ(TakeActions(), entry.actions);
    Page().RemoveChild(button.GetView());
  };
  run({{}, {FocusIn, Activate, FocusOut}});
  // Gaining the focus is itself the activation here: it replaces FocusIn, and the click adds no
  // second Activate.
  run({{{AttrTag::ActivateOnFocus, true}}, {Activate, FocusOut}});
  run({{{AttrTag::Focusable, false}}, {}});
  run({{{AttrTag::Focusable, false}, {AttrTag::ReportUnfocusable, true}}, {Activate}});
  run({{{AttrTag::ReportHover, true}},
       {HoverIn, FocusIn, HoverOut, Activate, HoverOut, HoverOut, FocusOut}});
}

TEST_F(ControlTest, AButtonDisabledUnderThePointerIsDeadAndComesBackPlain) {
  auto& button = AddAt<CPushButton>(kBox);
  Focus(button);
  Click(button.GetView());
  // The first click left the pointer on the button, so it is disabled while hovered. The pointer
  // then leaves unnoticed, and the button must come back with the focus look and no trace of the
  // hover.
  button.SetState(WidgetState::Disabled);
  reports.clear();
  Click(button.GetView());
  Type(u"\r");
  MoveTo(kElsewhere);
  button.SetState(WidgetState::Normal);
  EXPECT_THAT(reports, IsEmpty());
  EXPECT_EQ(button.GetLook(), Look::Focused);
}

TEST_F(ControlTest, AControlDisabledWhileItHasTheFocusTakesNoKeys) {
  auto& list = AddAt<CListBox>(kBox);
  list.SetDisplayFormat(DisplayFormat::OptionList);
  list.SetDescriptor(OptionListDescriptor{.options = {u"a", u"b"}});
  CWidget* const widgets[] = {&AddAt<CLinkLabel>(kBox), &AddAt<CItemButton>(kBox), &list};
  for (CWidget* widget : widgets) {
    for (const WidgetState state : {WidgetState::Normal, WidgetState::Disabled}) {
      widget->SetState(state);
      // Given in the Normal round and left alone afterwards, so the Disabled round runs on a
      // widget that still has the focus.
      if (state == WidgetState::Normal) Focus(*widget);
      reports.clear();
      Type(u"\r");
      Press(SCAN_DELETE);
      EXPECT_EQ(reports.empty(), state == WidgetState::Disabled);
    }
  }
}

TEST_F(ControlTest, AButtonIsLaidOutAroundItsIconAndText) {
  auto& button = AddAt<CPushButton>(kBox, {{AttrTag::FaceAutoSize, true},
                                           {AttrTag::IconMode, IconMode::Left},
                                           {AttrTag::IconSize, 24},
                                           {AttrTag::IconId, pictures::kClockButton}});
  Fill(button, ValueType::String, u"Date and time");
  // The 9 is made up of 2 before the icon, 3 between icon and text, and 4 after it. The icon thus
  // starts at 102 and the text at 2 + 24 + 3 = 29. Vertically (40 - 24) / 2 = 8 puts the icon at
  // 108.
  EXPECT_EQ(button.GetView().GetWidth(), 24 + button.GetLabel().GetTextWidth() + 9);
  EXPECT_EQ(button.GetIcon().GetBounds(), gfx::Rect::FromSize(102, 108, 24, 24));
  EXPECT_EQ(button.GetContent()->GetX(), 29);
  EXPECT_TRUE(Shows(button.GetIcon(), pictures::kClockButton));
}

TEST_F(ControlTest, AnItemButtonTellsItsTwoActionsApart) {
  auto& button = AddAt<CItemButton>(kBox);
  Focus(button);
  // The first action has a zone at the right end that begins at x = 278: 277 misses it, and so
  // does y = 100 on the top edge. The middle button does nothing inside that zone but reports 3 at
  // x = 200.
  Click({277, 120});
  Click({278, 100});
  Click({290, 120}, PointerButtonCode::Middle);
  Type(u"\r");
  EXPECT_THAT(reports, IsEmpty());

  Click({278, 120});
  Click({200, 120}, PointerButtonCode::Middle);
  Press(SCAN_DELETE);
  Press(SCAN_F4);
  EXPECT_THAT(TakeActivations(), ElementsAre(0, 3, 0, 3));
}

TEST_F(ControlTest, AnItemButtonKeepsF4AndDeleteFromThePageInEveryState) {
  struct KeyCatcher : CViewHandler {
    explicit KeyCatcher(CView& parent) : CViewHandler(parent) {}
    // Counts a key that the button lets through to its parent, and takes it.
    bool OnKey(KeyAction /*action*/) override { return ++keys != 0; }
    int keys = 0;
  };
  auto& catcher = Create<KeyCatcher>(Page());
  auto& button = AddAt<CItemButton>(kBox, {}, catcher.GetView());
  Focus(button);
  for (const WidgetState state : {WidgetState::Normal, WidgetState::Disabled}) {
    button.SetState(state);
    reports.clear();
    Press(SCAN_F4);
    Press(SCAN_DELETE);
    EXPECT_EQ(reports.size(), state == WidgetState::Normal ? 2U : 0U);
    // The disabled button reports nothing, yet it still swallows both keys.
    EXPECT_EQ(catcher.keys, 0);
  }
}

TEST_F(ControlTest, AHoverPictureGoesWithThePointer) {
  auto& image = AddAt<CStateImage>(
      {100, 100, 200, 200},
      {{AttrTag::ImageId, pictures::kDialFace}, {AttrTag::ImageIdHover, pictures::kDialHub}});
  const gfx::Point centre = CentreOf(image.GetView());
  const uint32_t plain = PixelAt(centre);
  // Inside the picture but away from its centre at 150, 150, where the pixel is read.
  MoveTo({180, 180});
  EXPECT_NE(PixelAt(centre), plain);
  MoveTo(kElsewhere);
  EXPECT_EQ(PixelAt(centre), plain);
}

TEST_F(ControlTest, ATransitionThatIsInterruptedStillEndsInPlace) {
  auto& button = AddAt<CHoverImageButton>(kBox, {{AttrTag::ImageId, pictures::kStepUp}});
  const CView& picture = *button.GetContentView().GetFirstChild();
  for (const bool grow : {false, true}) {
    button.SetGrowMode(grow);
    button.SetImageId(pictures::kStepDown);
    button.StartTransition();
    EXPECT_NE(picture.GetBounds(), kBox);
    // Restarts while the picture is still out of place. The second run has to end at the full box
    // and not at the place where the first was cut short.
    button.StartTransition();
    Advance(500);
    EXPECT_EQ(picture.GetBounds(), kBox);
    EXPECT_TRUE(Shows(picture, pictures::kStepDown));
  }
}

TEST_F(ControlTest, AFanCountsItsFramesDownUntilItsCallbackRemovesIt) {
  auto& fan = AddAt<CAnimatedImage>(kBox);
  std::vector<uint16_t> ids;
  fan.SetAnimationMode(CAnimatedImage::Mode::SmallFan);
  fan.SetTickCallback([&](uint64_t ticks) {
    ids.push_back(fan.GetImageId());
    // Removes the fan from inside its own callback. Of the time advanced, whatever remains must
    // bring no eighth tick.
    if (ticks == 7) Page().RemoveChild(fan.GetView());
  });
  fan.SetRunning(true);
  Advance(1000);
  // Six frames, 1839 to 1844, run downwards: after 1839 the count wraps to 1844.
  EXPECT_THAT(ids, ElementsAre(1843, 1842, 1841, 1840, 1839, 1844, 1843));
}

TEST_F(ControlTest, ASwitchAsksForTheOtherPosition) {
  auto& toggle = AddAt<CSwitch>(kBox, {{AttrTag::SwitchOnId, pictures::kSwitchOn},
                                       {AttrTag::SwitchOffId, pictures::kSwitchOff}});
  Fill(toggle, ValueType::Boolean, uint64_t{1});
  EchoValuesTo(toggle);
  Focus(toggle);
  Click({110, 120});
  Click({290, 120});
  EXPECT_TRUE(Shows(*toggle.GetContent(), pictures::kSwitchOff));
  Click({290, 120});
  Type(u"\r");
  EXPECT_TRUE(Shows(*toggle.GetContent(), pictures::kSwitchOn));
  // Four inputs bring two reports. A click on the position that already holds is silent, while
  // Enter asks for the opposite of the current one.
  EXPECT_THAT(TakeActivations(), ElementsAre(0, 1));
}

TEST_F(ControlTest, AProgressBarNeverOverruns) {
  auto& bar = AddAt<CProgressBar>({0, 0, 202, 10});
  struct Case {
    uint64_t value;
    uint32_t maximum;
    int width;
  };
  for (const Case& entry :
       {Case{37, 0, 74}, {1, 3, 66}, {150, 0, 200}, {0x7FFFFFFF, 0xFFFFFFFE, 100}, {0, 0, 0}}) {
    bar.SetValue(entry.value, entry.maximum);
    EXPECT_EQ(bar.GetFill().GetWidth(), entry.width) << entry.value;
  }
}

TEST_F(ControlTest, ADialReadsNoMoreThanItsValueHas) {
  auto& dial = AddAt<CDialGauge>({0, 0, 200, 200},
                                 {{AttrTag::DialStartAngle, 135}, {AttrTag::DialEndAngle, 405}});
  Fill(dial, ValueType::U32, uint64_t{0x10000 + 450});
  // The text shows that the low 16 bits are read, 450. Zero stands at 225, the start angle plus
  // 90, and 450 is 135 degrees further on, half of the sweep of 270.
  EXPECT_EQ(dial.GetNeedle().GetRotation(), 360);
  EXPECT_EQ(TextOf(dial), "450");
  Fill(dial, ValueType::U8, uint64_t{0xFF00});
  // The low byte of 0xFF00 is 0, so the needle goes back to its start.
  EXPECT_EQ(dial.GetNeedle().GetRotation(), 225);
}

}  // namespace
}  // namespace vorq::gui
