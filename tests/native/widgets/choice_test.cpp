// The list box and the combo box.
#include "control_fixture.h"
#include "gui/core/text_element.h"
#include "gui/widgets/combo_box.h"
#include "gui/widgets/containers/scroll_view.h"
#include "gui/widgets/label.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/option_text.h"
#include "gui/widgets/push_button.h"

namespace vorq::gui {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Drives list boxes and combo boxes with simulated keys and clicks, then checks the text shown,
// the rows lit and the reports sent. A combo box gets its reports echoed back as its value, so its
// text follows a choice, while a list box keeps the value it was filled with. Reports pile up in
// the fixture until TakeActivations or TakeActions empties them, so a check covers what came since
// the last one.
class ChoiceTest : public ControlTest {
 protected:
  CComboBox& AddCombo(OptionListDescriptor list, uint64_t index, int y = 100,
                      CView& parent = Page()) {
    auto& combo = AddAt<CComboBox>({100, y, 340, y + 32},
                                   {{AttrTag::ForegroundColor, gfx::kWhite},
                                    {AttrTag::DropButtonWidth, 16},
                                    {AttrTag::DropButtonHeight, 16}},
                                   parent);
    Fill(combo, ValueType::OneOf, index, std::move(list));
    EchoValuesTo(combo);
    Focus(combo);
    return combo;
  }

  CListBox& AddList(int options) {
    auto& list = AddAt<CListBox>({100, 100, 340, 200});
    Fill(list, ValueType::OneOf, uint64_t{0}, NumberedOptions(options));
    Focus(list);
    return list;
  }

  // Collects all the focused rows and not just the first, so a match with one index also proves
  // that no old highlight stayed lit.
  static std::vector<size_t> LitRows(const CListBox& list) {
    std::vector<size_t> lit;
    for (size_t i = 0; i < list.GetRows().size(); ++i) {
      if (list.GetRows()[i]->IsFocused()) lit.push_back(i);
    }
    return lit;
  }

  static bool IsInSight(const CListBox& list, size_t row) {
    return list.GetView().GetBounds().Contains(list.GetRows()[row]->GetView().GetBounds());
  }
};

TEST_F(ChoiceTest, AComboBoxIsWorkedWithTheKeys) {
  CComboBox& combo = AddCombo({{u"Disabled", u"Enabled"}}, 1);
  EXPECT_EQ(TextOf(combo), "Enabled");

  Type(u"+");
  EXPECT_EQ(TextOf(combo), "Disabled");
  EXPECT_FALSE(combo.GetPopup().GetView().IsVisible());

  Type(u"\r");
  EXPECT_TRUE(combo.GetPopup().GetView().IsVisible());
  // An open list counts as a running transition, so closing it has to bring the idle state back.
  EXPECT_FALSE(IsTransitionIdle());
  Press(SCAN_DOWN);
  Type(u"\r");
  EXPECT_EQ(TextOf(combo), "Enabled");
  EXPECT_THAT(TakeActivations(), ElementsAre(0, 1));

  for (const uint16_t leave : {SCAN_ESC, SCAN_LEFT}) {
    Type(u"\r");
    Press(SCAN_UP);
    Press(leave);
    EXPECT_FALSE(combo.IsOpen());
    EXPECT_TRUE(IsTransitionIdle());
    EXPECT_THAT(reports, IsEmpty());
  }
  Type(u"-");  // From the value, not from where the highlight was left.
  // Value 1 less one is 0, Disabled. Starting from a highlight left on 0 would wrap to 1 and show
  // Enabled.
  EXPECT_EQ(TextOf(combo), "Disabled");

  combo.SetState(WidgetState::Disabled);
  Type(u"+\r");
  EXPECT_EQ(TextOf(combo), "Disabled");
  EXPECT_FALSE(combo.IsOpen());
}

TEST_F(ChoiceTest, AComboBoxIsWorkedWithThePointer) {
  CComboBox& combo = AddCombo(NumberedOptions(3), 0);
  Click(combo.GetDropButton().GetView());
  Click(combo.GetPopup().GetRows()[2]->GetView());
  EXPECT_EQ(TextOf(combo), "Option 3");
  EXPECT_FALSE(combo.IsOpen());

  Click(combo.GetView());
  EXPECT_TRUE(combo.IsOpen());
  Click({700, 600});
  EXPECT_FALSE(combo.IsOpen());
  EXPECT_THAT(TakeActivations(), ElementsAre(2));

  Click(combo.GetView());
  // Removing a combo box while its list is open has to end the transition too.
  Page().RemoveChild(combo.GetView());
  EXPECT_TRUE(IsTransitionIdle());
}

TEST_F(ChoiceTest, OnTheLastRowTheListOpensUpwards) {
  auto& container = AddAt<CWidget>({0, 0, 600, 400});
  auto& row = AddAt<CWidget>({0, 340, 600, 400}, {}, container.GetView());
  // The combo box stands at 340 + 20 = 360 and ends at 392, 8 short of the container's bottom, so
  // the list goes above it and ends at 354. With the row moved to 0 it ends at 52, and the list
  // starts below it at 54.
  CComboBox& combo = AddCombo(NumberedOptions(3), 0, 20, row.GetView());
  const CView& popup = combo.GetPopup().GetView();
  Type(u"\r");
  EXPECT_EQ(popup.GetBounds().bottom, combo.GetView().GetAbsoluteY() - 6);

  Press(SCAN_ESC);
  row.GetView().SetY(0);
  Type(u"\r");
  EXPECT_EQ(popup.GetAbsoluteY(), combo.GetView().GetBounds().bottom + 2);
}

TEST_F(ChoiceTest, ALongListScrollsAndCanBeRefilled) {
  CListBox& list = AddList(12);
  EXPECT_TRUE(IsInSight(list, 9));
  EXPECT_FALSE(IsInSight(list, 10));

  struct Step {
    uint16_t key;
    size_t row;
  };
  // Ten rows fit into the height of 100. Arrows stop at the ends instead of wrapping, and a page
  // key gets from one end of the twelve rows to the other.
  for (const Step step : {Step{SCAN_UP, 0},
                          {SCAN_END, 11},
                          {SCAN_DOWN, 11},
                          {SCAN_PAGE_UP, 0},
                          {SCAN_PAGE_DOWN, 11},
                          {SCAN_HOME, 0},
                          {SCAN_END, 11}}) {
    Press(step.key);
    Advance(200);
    EXPECT_THAT(LitRows(list), ElementsAre(step.row));
    EXPECT_TRUE(IsInSight(list, step.row)) << step.key;
  }

  // Taken before the refill, which leaves two rows and so no index 4 to ask for its place.
  const gfx::Point fifth = CentreOf(list.GetRows()[4]->GetView());
  Fill(list, ValueType::OneOf, uint64_t{7}, NumberedOptions(2));
  EXPECT_EQ(list.GetContent()->Children().size(), 2U);
  EXPECT_TRUE(IsInSight(list, 0));
  Press(SCAN_ESC);  // Back to a selection that has no row.
  Click(fifth);
  Type(u"\r");
  // One report in all, with index 1: neither the missing selection 7 nor the old row 4 may come
  // through.
  EXPECT_THAT(TakeActivations(), ElementsAre(1));
}

TEST_F(ChoiceTest, WrappedRowsKeepClearOfTheThumb) {
  CListBox& list = AddList(2);
  const auto& scroller =
      *static_cast<const CScrollView*>(list.GetContent()->GetParent()->GetHandler());
  const auto text_right = [&](size_t row) {
    const CTextElement& text = list.GetRows()[row]->GetLabel();
    return text.GetView().GetAbsoluteX() + text.GetView().GetWidth() - text.Style().width_reduction;
  };
  const int full_width = text_right(1);

  OptionListDescriptor long_names = NumberedOptions(12);
  long_names.options[1] = u"A name from a drive, long enough to be wrapped onto a second line";
  Fill(list, ValueType::OneOf, uint64_t{0}, long_names);
  Settle();
  const std::optional<gfx::Rect> thumb = scroller.GetThumb();
  ASSERT_TRUE(thumb.has_value());
  EXPECT_GT(list.GetRows()[1]->GetView().GetHeight(), list.GetRows()[0]->GetView().GetHeight());
  for (size_t row = 0; row < list.GetRows().size(); ++row) {
    // The thumb's left edge is relative to the scroll view, hence the added offset. Short rows
    // must give way as well as the wrapped one.
    EXPECT_LT(text_right(row), scroller.GetView().GetAbsoluteX() + thumb->left) << row;
  }

  Fill(list, ValueType::OneOf, uint64_t{0}, NumberedOptions(2));
  Settle();
  EXPECT_FALSE(scroller.GetThumb().has_value());
  EXPECT_EQ(text_right(1), full_width);
}

TEST_F(ChoiceTest, PlusAndMinusWrapAndLeaveTheListUsable) {
  CListBox& list = AddList(3);
  // From 0 the minus wraps to 2, the pluses give 0 and 1, and Enter reports 1 again. The click
  // then reports 2, yet the lit row is still 1.
  Type(u"-++\r");
  Click(list.GetRows()[2]->GetView());
  EXPECT_THAT(TakeActivations(), ElementsAre(2, 0, 1, 1, 2));
  EXPECT_THAT(LitRows(list), ElementsAre(1));
}

TEST_F(ChoiceTest, OnlyAReleaseBesideTheListCancelsIt) {
  CListBox& list = AddList(3);
  list.ApplyAttributes({{{AttrTag::CancelOnOutsideRelease, true}}});
  Click(list.GetRows()[1]->GetView());
  Click({700, 600});
  EXPECT_THAT(TakeActions(), ElementsAre(ItemAction::Activate, ItemAction::Cancel));
}

TEST_F(ChoiceTest, AnOptionsColoursGoWithIt) {
  // The 03 in the prefix keeps three characters of Redder, so Red is what both the box and the row
  // show.
  CComboBox& combo = AddCombo({{u"[:C,03,FFFF0000,FF000000]Redder", u"Plain"}}, 0);
  const CView& text = combo.GetLabel().GetView();
  const CClickLabel& row = *combo.GetPopup().GetRows()[0];
  EXPECT_EQ(TextOf(combo), "Red");
  EXPECT_EQ(TextOf(row), "Red");
  EXPECT_EQ(text.GetForegroundColor(), 0xFFFF0000);
  Type(u"+");
  // Plain brings no colours, so the label falls back to its own white, while the first option's
  // row keeps its black.
  EXPECT_EQ(text.GetForegroundColor(), gfx::kWhite);
  EXPECT_EQ(row.GetView().GetBackgroundColor(), gfx::kBlack);
  combo.SetDescriptor(NumberedOptions(2));
  EXPECT_EQ(row.GetView().GetBackgroundColor(), gfx::kTransparent);
}

TEST_F(ChoiceTest, AStyledThirdOptionIsAStatusAndNoChoice) {
  CComboBox& combo = AddCombo({{u"Off", u"On", u"[:S,06,R,000]Locked!"}}, 2);
  EXPECT_EQ(TextOf(combo), "Locked");
  EXPECT_EQ(combo.GetLabel().GetView().GetForegroundColor(), 0xFFFF0037);
  EXPECT_FALSE(combo.GetDropButton().GetView().IsVisible());

  Fill(combo, ValueType::OneOf, uint64_t{1},
       OptionListDescriptor{{u"Off", u"On", u"[:N,06,R,000]Locked"}});
  EXPECT_TRUE(combo.GetDropButton().GetView().IsVisible());
  // Stepping on from 1 gives 0 and not 2: the third option is passed over even while the drop
  // button shows.
  Type(u"+");
  EXPECT_EQ(TextOf(combo), "Off");
}

TEST(OptionText, NoPrefixIsReadPastTheText) {
  const StringView colored = u"[:C,FF,ff00A000,00000000]ab";
  // The prefix is 25 characters long, so sizes 0 to 24 cut it at each possible place, the last one
  // just before the closing bracket.
  for (size_t size = 0; size < 25; ++size)
    EXPECT_FALSE(ParseOptionTextColors(colored.substr(0, size)));
  // A length of FF asks for 255 characters where two follow, and the result stops at the end of
  // the text.
  EXPECT_EQ(ParseOptionTextColors(colored)->text, u"ab");
  EXPECT_EQ(ParseOptionTextColors(colored)->foreground, 0x0000A000U);
  EXPECT_FALSE(ParseOptionTextStyle(u"[:S,06,R,000"));
  EXPECT_EQ(ParseOptionTextStyle(u"[:S,FF,W,000]ab")->text, u"ab");
}

}  // namespace
}  // namespace vorq::gui
