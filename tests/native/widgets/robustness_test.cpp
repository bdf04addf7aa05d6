// Whatever the user does, and whatever the callback does about it, no widget touches freed memory
// or hangs. The sanitizers are the judge.
#include <random>

#include "control_fixture.h"
#include "gui/widgets/animated_image.h"
#include "gui/widgets/clock.h"
#include "gui/widgets/combo_box.h"
#include "gui/widgets/containers/drag_list_container.h"
#include "gui/widgets/containers/drag_wrap_container.h"
#include "gui/widgets/containers/drawer_container.h"
#include "gui/widgets/containers/flow_container.h"
#include "gui/widgets/containers/horizontal_list_container.h"
#include "gui/widgets/containers/page_container.h"
#include "gui/widgets/containers/tree_node_container.h"
#include "gui/widgets/containers/vertical_list_container.h"
#include "gui/widgets/dial_gauge.h"
#include "gui/widgets/edit_box.h"
#include "gui/widgets/fan_curve_container.h"
#include "gui/widgets/hover_image_button.h"
#include "gui/widgets/item_button.h"
#include "gui/widgets/label.h"
#include "gui/widgets/line_chart.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/picker.h"
#include "gui/widgets/progress_bar.h"
#include "gui/widgets/push_button.h"
#include "gui/widgets/separator.h"
#include "gui/widgets/state_image.h"
#include "gui/widgets/switch.h"

namespace vorq::gui {
namespace {

// One row of the table that the tests run through. The creator is a plain function pointer, which
// works because the lambda behind it captures nothing; value_type selects the data that Refill
// gives the widget.
struct WidgetClass {
  const char* name;
  CWidget& (*create)(CView& parent);
  ValueType value_type;
  bool is_container;
};

template <typename Widget>
constexpr WidgetClass Control(const char* name, ValueType type = ValueType::String) {
  return {name, [](CView& parent) -> CWidget& { return Create<Widget>(parent); }, type, false};
}

template <typename Widget>
constexpr WidgetClass Container(const char* name) {
  return {name, Control<Widget>(name).create, ValueType::String, true};
}

// CEditBox is listed three times because its behaviour depends on the value type. The names become
// part of the test names, so they have to be unique and made of letters, digits or underscores.
constexpr WidgetClass kClasses[] = {
    Control<CLabel>("Label"),
    Control<CLinkLabel>("LinkLabel"),
    Control<CPushButton>("PushButton"),
    Control<CItemButton>("ItemButton"),
    Control<CStateImage>("StateImage"),
    Control<CLabeledImage>("LabeledImage"),
    Control<CImageButton>("ImageButton"),
    Control<CHoverImageButton>("HoverImageButton"),
    Control<CAnimatedImage>("AnimatedImage"),
    Control<CSwitch>("Switch", ValueType::Boolean),
    Control<CProgressBar>("ProgressBar", ValueType::U32),
    Control<CListBox>("ListBox", ValueType::OneOf),
    Control<CComboBox>("ComboBox", ValueType::OneOf),
    Control<CEditBox>("NumberBox", ValueType::I8),
    Control<CEditBox>("StringBox"),
    Control<CEditBox>("PasswordBox", ValueType::Password),
    Control<CDialGauge>("DialGauge", ValueType::U16),
    Control<CDatePicker>("DatePicker", ValueType::Date),
    Control<CTimePicker>("TimePicker", ValueType::Time),
    Control<CClock>("Clock"),
    Control<CSeparator>("Separator"),
    Control<CLineChart>("LineChart"),
    Container<CFanCurveContainer>("FanCurve"),
    Container<CPageContainer>("Page"),
    Container<CSlidePageContainer>("SlidePage"),
    Container<CVorqSetupPageContainer>("VorqSetupPage"),
    Container<CFlowContainer>("Flow"),
    Container<CVerticalListContainer>("VerticalList"),
    Container<CHorizontalListContainer>("HorizontalList"),
    Container<CDragListContainer>("DragList"),
    Container<CDragWrapContainer>("DragWrap"),
    Container<CDrawerContainer>("Drawer"),
    Container<CTreeNodeContainer>("TreeNode"),
};

// The screen is small, so that random positions hit the widget often.
constexpr gfx::Size kScreen{320, 240};
constexpr gfx::Rect kBox{10, 10, 250, 110};
constexpr uint16_t kScanCodes[] = {SCAN_UP,      SCAN_DOWN,      SCAN_LEFT,  SCAN_RIGHT,
                                   SCAN_HOME,    SCAN_END,       SCAN_ESC,   SCAN_F4,
                                   SCAN_PAGE_UP, SCAN_PAGE_DOWN, SCAN_DELETE};
// Repeated entries raise the odds: Enter makes up three of the eleven characters, and the left
// button two of the six buttons below.
constexpr StringView kCharacters = u"\r\r\r+-\t\b 19a";
constexpr PointerButtonCode kButtons[] = {PointerButtonCode::Left,    PointerButtonCode::Left,
                                          PointerButtonCode::Right,   PointerButtonCode::Middle,
                                          PointerButtonCode::WheelUp, PointerButtonCode::WheelDown};

// The drawer alone has no content view.
CView& PlaceForChildren(CWidget& container) {
  // A missing content view is the only sign of a drawer here. Another container without one would
  // be cast to the wrong type, so it needs its own branch.
  CView* content = container.GetContent();
  return content != nullptr ? *content : static_cast<CDrawerContainer&>(container).GetPanel();
}

// Runs one widget class at a time through build, random input and removal. All random choices come
// from one generator, including those made inside callbacks, so an added or dropped call to Below
// changes everything after it.
class RobustnessTest : public ControlTest, public testing::WithParamInterface<WidgetClass> {
 protected:
  RobustnessTest() : ControlTest(kScreen) {}
  // The callback uses members of this class, which are gone by the time the base class takes down
  // the page. A report sent then must not find it.
  ~RobustnessTest() override { on_report = nullptr; }

  void Build() {
    // Removing, binding, filling and focusing may all send reports. While this flag is set the
    // callback ignores them, so a build is not started again from within itself.
    const ScopedValue quiet(building_, true);
    Destroy();
    CWidget& widget = GetParam().create(Page());
    widget_ = &widget;
    // Every class gets the whole set of attributes, whether it has a use for them or not.
    Bind(widget, {{{AttrTag::X, kBox.left},
                   {AttrTag::Y, kBox.top},
                   {AttrTag::Width, kBox.Width()},
                   {AttrTag::Height, kBox.Height()},
                   {AttrTag::Focusable, !GetParam().is_container},
                   {AttrTag::ReportHover, true},
                   {AttrTag::AutoCommit, true},
                   {AttrTag::CancelOnOutsideRelease, true},
                   {AttrTag::Expandable, true},
                   {AttrTag::RefreshPeriod, 1},
                   {AttrTag::DropButtonWidth, 40},
                   {AttrTag::DropButtonHeight, 100},
                   {AttrTag::PickerFieldWidth, 80},
                   {AttrTag::PickerFieldHeight, 20}}});
    Refill(widget, GetParam().value_type);
    // The children are 90 by 30 but only 40 and 15 apart, so neighbours overlap. Three push
    // buttons alternate with two combo boxes.
    for (int i = 0; GetParam().is_container && i < 5; ++i) {
      const gfx::Rect box = gfx::Rect::FromSize(40 * i, 15 * i, 90, 30);
      CView& parent = PlaceForChildren(widget);
      if (i % 2 == 0) Refill(AddAt<CPushButton>(box, {}, parent), ValueType::String);
      if (i % 2 != 0) Refill(AddAt<CComboBox>(box, {}, parent), ValueType::OneOf);
    }
    // The cast gives null for every other class. Manual mode matters because a preset curve is
    // only drawn and its points cannot be dragged.
    if (auto* editor = widget.GetView().GetHandlerAs<CFanCurveContainer>()) {
      editor->SetCurveMode(FanProfile::Manual);
    }
    GetApplication().FocusFirst();
  }

  void Destroy() {
    // A delivery may be keeping a removed widget alive, so the pointer is dropped here.
    if (CWidget* widget = std::exchange(widget_, nullptr).Get())
      Page().RemoveChild(widget->GetView());
  }

  // With other lengths, options and values each time.
  void Refill(CWidget& widget, ValueType type) {
    // The same number from 0 to 13 serves as option, text length or value. Much of what comes out
    // does not fit its descriptor: option 9 of 4, or no options at all, a text of 13 characters
    // where 8 are the most, a maximum of 0 below the minimum of 1, or the number 1 in a range from
    // 2. The zeroed time has month 0 and day 0.
    const uint64_t number = Below(14);
    if (type == ValueType::OneOf) return Fill(widget, type, number, NumberedOptions(Below(14)));
    if (type == ValueType::Date || type == ValueType::Time) return Fill(widget, type, EFI_TIME{});
    if (type == ValueType::String || type == ValueType::Password) {
      return Fill(widget, type, String(number, u'x'),
                  TextDescriptor{1, static_cast<uint16_t>(Below(9))});
    }
    Fill(widget, type, number, NumberDescriptor{2, 50, 3});
  }

  void RandomInput() {
    // Positions run up to 269 and 149, past the right and lower edges of the box, so presses and
    // releases also land outside it.
    const gfx::Point position{Below(kBox.right + 20), Below(kBox.bottom + 40)};
    switch (Below(8)) {
      case 0:
      case 1: return Press(Pick(kScanCodes));
      case 2:
      case 3: return Type(String(1, Pick(kCharacters)));
      case 4: return MoveTo(position);
      case 5: return Click(position, Pick(kButtons));
      // The button may stay down over many inputs, so keys, waiting and removal also happen in the
      // middle of a drag.
      case 6: return Hold(Below(2) == 0 ? PointerButtonCode::Left : PointerButtonCode::None);
      default: return Advance(Below(120));
    }
  }

  // The limit must not be 0, as it is the divisor.
  int Below(size_t limit) { return static_cast<int>(random_() % limit); }
  template <typename Choices>
  auto Pick(const Choices& choices) -> std::decay_t<decltype(choices[0])> {
    return choices[static_cast<size_t>(Below(std::size(choices)))];
  }

  WeakPtr<CWidget> widget_;
  bool building_ = false;

 private:
  // The seed is fixed and each test has its own fixture, so a failing run can be repeated exactly.
  std::mt19937 random_{20};
};

TEST_P(RobustnessTest, SurvivesItsCallbackAndRandomInput) {
  // Five of the eight choices do nothing, so the widget usually lives long enough to get into
  // deeper states.
  const auto react = [this] {
    const int choice = Below(8);
    if (choice == 0) Destroy();
    if (choice == 1) Build();
    if (choice == 2 && widget_) Refill(*widget_, GetParam().value_type);
  };
  // Reports and refused entries share one reaction, which is kept in the host's callback. During
  // the first build that callback is not yet set, and calling it empty would throw; building_
  // prevents that.
  on_report = [this](ItemReport& /*report*/) {
    if (!building_) host.on_invalid_range();
  };

  // First every report destroys the widget; later a few destroy, rebuild or refill it.
  for (int input = 0; input < 400; ++input) {
    if (!widget_) Build();
    // The reaction is replaced between inputs, never while it is running. The explicit
    // std::function gives both branches a common type.
    host.on_invalid_range = input < 100 ? std::function<void()>([this] { Destroy(); }) : react;
    RandomInput();
  }

  // With the widget gone, the main loop must still turn: a popup or timer left behind by it could
  // hold the loop up.
  Destroy();
  const int turns = host.main_turns;
  Advance(100);
  EXPECT_GT(host.main_turns, turns);
}

INSTANTIATE_TEST_SUITE_P(AllClasses, RobustnessTest, testing::ValuesIn(kClasses),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace vorq::gui
