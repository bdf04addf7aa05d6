/*
 * Types into a focused edit box and checks three things together: the text it shows, the values it
 * commits and the entries it refuses. A refused entry raises the host's invalid-range callback and
 * brings the old value back. The tests also cover leaving a box by a click, and passwords, whose
 * characters go out one by one in reports while the box shows stars.
 */
#include "gui/widgets/edit_box.h"

#include "control_fixture.h"
#include "fake/freed_memory.h"
#include "fake/keyboard.h"

namespace vorq::gui {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Descriptors and values travel as 64 unsigned bits, so a negative number is sign-extended: -100
// becomes 0xFFFFFFFFFFFFFF9C.
constexpr uint64_t Signed(int64_t number) { return static_cast<uint64_t>(number); }

class EditBoxTest : public ControlTest {
 protected:
  CEditBox& AddBox(ValueType type, Value value, Descriptor descriptor, bool auto_commit = true) {
    auto& box = AddAt<CEditBox>({100, 100, 340, 132}, {{AttrTag::AutoCommit, auto_commit}});
    Fill(box, type, std::move(value), std::move(descriptor));
    Focus(box);
    return box;
  }
};

TEST_F(EditBoxTest, NumbersAreCheckedSnappedAndStepped) {
  using enum ValueType;
  using enum NumberFormat;
  struct Case {
    ValueType type;
    NumberDescriptor range;
    uint64_t value;
    StringView keys;
    std::string shown;
    std::optional<uint64_t> committed;  // Without one, the entry is refused.
  };
  // The first digit typed replaces the old value. A fourth digit after 255 is dropped, an emptied
  // box counts as 0, and 14 snaps down to 3 + 2 * 5 = 13. A step that would pass a limit, 98 + 5
  // over 100, commits the value unchanged. A hexadecimal box ignores the g, and
  // 18446744073709551616 is one more than 64 bits hold, so it is refused instead of wrapping to 0.
  const Case cases[] = {
      {U8, {0, 255, 1, UnsignedDecimal}, 7, u"256\r", "7", {}},
      {U8, {0, 255, 1, UnsignedDecimal}, 7, u"2559\r", "255", 255},
      {U8, {0, 255, 1, UnsignedDecimal}, 7, u"\b\r", "0", 0},
      {U8, {0, 255, 1, UnsignedDecimal}, 0, u"-", "0", 0},
      {U8, {3, 100, 5, UnsignedDecimal}, 3, u"14\r", "13", 13},
      {U8, {3, 100, 5, UnsignedDecimal}, 98, u"+", "98", 98},
      {U8, {0, 99, 1, UnsignedDecimal}, 255, u"\r", "255", {}},
      {I8, {Signed(-100), 100, 1}, 0, u"5\r", "5", 5},
      {I8, {Signed(-100), 100, 1}, Signed(-99), u"-", "-100", Signed(-100)},
      {I16, {Signed(-30), 0, 10}, Signed(-30), u"+", "-20", Signed(-20)},
      {U16, {0, 0xFFF, 1, Hexadecimal}, 0, u"ag1\r", "A1", 0xA1},
      {U64, {0, UINT64_MAX, 1, UnsignedDecimal}, 1, u"18446744073709551616\r", "1", {}},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(Narrow(entry.keys));
    CEditBox& box = AddBox(entry.type, entry.value, entry.range);
    Type(entry.keys);
    EXPECT_EQ(TextOf(box), entry.shown);
    EXPECT_EQ(TakeActivations(),
              entry.committed ? std::vector{*entry.committed} : std::vector<uint64_t>{});
    // The counter goes back to zero here, so each case counts its own refusals.
    EXPECT_EQ(std::exchange(host.invalid_ranges, 0), entry.committed ? 0 : 1);
    Page().RemoveChild(box.GetView());
  }
}

TEST_F(EditBoxTest, TheErrorBoxTakingTheFocusDoesNotCommitAgain) {
  auto& dialog = AddAt<CWidget>({400, 400, 500, 500});
  CEditBox& box = AddBox(ValueType::U8, uint64_t{7}, NumberDescriptor{0, 255, 1});
  // Leaving a box commits its text, so moving the focus from inside the refusal could refuse the
  // same entry a second time.
  host.on_invalid_range = [&] { Focus(dialog); };
  Type(u"256\r");
  EXPECT_EQ(host.invalid_ranges, 1);
  EXPECT_EQ(TextOf(box), "7");

  Focus(box);
  Type(u"12");
  // No Enter is typed: the click takes the focus away, and that alone commits 12.
  Click(dialog.GetView());
  EXPECT_THAT(TakeActivations(), ElementsAre(12));
}

TEST_F(EditBoxTest, AStringKeepsToItsLengths) {
  CEditBox& box = AddBox(ValueType::String, u"old", TextDescriptor{2, 6}, false);
  // Backspace edits the old text instead of replacing it. One character is left, fewer than the
  // two required, so Enter restores "old".
  Type(u"\b\b\r");
  EXPECT_EQ(TextOf(box), "old");
  Type(u" ");
  firmware.keyboard().Press(u'\t', EFI_LEFT_SHIFT_PRESSED);
  // The text is "old " by now; "+a" fills it to six characters and the b no longer fits.
  Type(u"+ab\r");
  EXPECT_THAT(TakeActivations<String>(), ElementsAre(u"old +a"));
}

TEST_F(EditBoxTest, PlusAndMinusCommitAnAutomaticStringAndSayWhichItWas) {
  AddBox(ValueType::String, u"Auto", TextDescriptor{0, 6});
  std::vector<uint64_t> states;
  on_report = [&](ItemReport& /*report*/) { states.push_back(host.input_forward_state); };
  Type(u"+-\r");
  // The state is read during each report: 1 for plus, 2 for minus and 0 for Enter.
  EXPECT_THAT(states, ElementsAre(1, 2, 0));
  EXPECT_THAT(TakeActivations<String>(), ElementsAre(u"Auto", u"Auto", u"Auto"));
}

TEST_F(EditBoxTest, PlusAndMinusAreCharactersOnceTypingHasBegun) {
  CEditBox& box = AddBox(ValueType::String, u"old", TextDescriptor{0, 16});
  Type(u"my-host+1\r");
  EXPECT_EQ(TextOf(box), "my-host+1");
  EXPECT_THAT(TakeActivations<String>(), ElementsAre(u"my-host+1"));
  Type(u"-");
  EXPECT_THAT(TakeActivations<String>(), ElementsAre(u"my-host+1"));
}

TEST_F(EditBoxTest, APasswordShowsOnlyStarsAndItsKeysAreOffered) {
  CEditBox& box = AddBox(ValueType::Password, u"", TextDescriptor{0, 8}, false);
  StringView offered = u"axb-c";  // A space is no password character.
  on_report = [&](ItemReport& report) {
    if (report.action == ItemAction::EditBegin) return;
    // Backspace is reported too, but it offers no character and must not use one up.
    if (report.key.action != KeyAction::Backspace) {
      EXPECT_EQ(report.character, offered.front());
      offered.remove_prefix(1);
    }
    report.character = report.character == u'x' ? kRefusedCharacter : ToUpper(report.character);
  };
  Type(u"a xb-c\b\r");
  EXPECT_TRUE(offered.empty());
  // Of the five offered characters x is refused; Backspace takes one of the other four, which
  // leaves three stars.
  EXPECT_EQ(TextOf(box), "***");
  EXPECT_THAT(TakeActivations<String>(), IsEmpty());

  // What the item holds and what the box shows agree, also when it is emptied and left.
  box.SetValue(u"four");
  Focus(box);
  Type(u"\b\b\b\b");
  Focus(AddAt<CWidget>({400, 400, 500, 500}));
  EXPECT_EQ(TextOf(box), "");
}

// The item gathers the text; the box leaves none of it in memory, typed or given.
TEST_F(EditBoxTest, APasswordBoxKeepsOnlyItsLength) {
  constexpr StringView kSecret = u"73914682";
  fake::FreedMemoryWatch watch(kSecret);
  CEditBox& box = AddBox(ValueType::Password, u"", TextDescriptor{0, 32}, false);
  Type(kSecret);
  Type(kSecret);
  EXPECT_EQ(TextOf(box), std::string(2 * kSecret.size(), '*'));
  Type(u"\r");
  String given;
  given.reserve(2 * kSecret.size());  // Grown, it would leave a copy of its own.
  box.SetValue(std::move(given.append(kSecret).append(kSecret)));
  EXPECT_EQ(TextOf(box), std::string(2 * kSecret.size(), '*'));
  // The box goes before the findings are read, so that the memory it frees on its way out is
  // searched as well.
  Page().RemoveChild(box.GetView());
  EXPECT_EQ(watch.TakeFindings(), "");
}

}  // namespace
}  // namespace vorq::gui
