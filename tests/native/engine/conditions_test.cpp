/*
 * Checks which state a control gets from the conditions around it, and how its options and submit
 * checks follow expressions. A test builds a formset from opcodes, enters setup and evaluates
 * controls by question id. The results follow the engine's cached values, so an Edit shows at once
 * without a save. The last test covers a copied control, whose condition, prompt, options and
 * offset change apart from the original.
 */
#include "engine/forms/conditions.h"

#include "engine/forms/control_copy.h"
#include "engine/forms/variable_table.h"
#include "engine/ifr/readers.h"
#include "engine/variable_cache.h"
#include "forms_test.h"

namespace vorq::engine {
namespace {

using namespace ifr;
using testing::ElementsAre;
using enum ConditionResult;

class ConditionsTest : public FormsTest {
 protected:
  static ConditionResult ResultOf(uint16_t id) {
    return EvaluateControlCondition(Engine::Get(), Control(id));
  }

  static std::vector<uint64_t> OptionValues(const ControlRecord& control) {
    std::vector<uint64_t> values;
    for (const ControlOption& option : GetControlOptions(Engine::Get(), control).options) {
      values.push_back(option.value);
    }
    return values;
  }
};

TEST_F(ConditionsTest, OnlyEnclosingScopesCountAndSuppressionWins) {
  Code deep = SuppressIf(True(), Checkbox({8}));
  // A hundred false conditions lie around checkbox 8, so the true one that suppresses it has to be
  // found at the bottom of deep nesting.
  for (int level = 0; level < 100; ++level) deep = GrayOutIf(False(), deep);
  const Code subtitle = Op(EFI_IFR_SUBTITLE_OP, uint32_t{0});
  // Question 1 is both grayed and suppressed, and suppression wins. The empty SuppressIf(True)
  // before question 4 closes again, so it does not touch the controls after it. A lone NOT has no
  // operand, so the condition fails and leaves question 6 visible. Question 7 counts as suppressed
  // because its whole form is disabled.
  Publish(StoredFormset(
      Form(1, GrayOutIf(True(), SuppressIf(True(), Checkbox({1})) +
                                    SuppressIf(False(), Checkbox({2})) + Checkbox({3})) +
                  SuppressIf(False(), SuppressIf(True(), {}) + OneOf({9}, Option(1, 1)) +
                                          Checkbox({4}) +
                                          Scoped(subtitle, GrayOutIf(True(), Checkbox({5})))) +
                  SuppressIf(Op(EFI_IFR_NOT_OP), Checkbox({6})) + deep) +
      Scoped(Op(EFI_IFR_DISABLE_IF_OP), True() + Form(2, Checkbox({7}))) +
      Form(3, Checkbox({10}))));
  EnterSetup();
  std::vector<ConditionResult> results;
  for (uint16_t id = 1; id <= 10; ++id) results.push_back(ResultOf(id));
  EXPECT_THAT(results, ElementsAre(Suppress, GrayOut, GrayOut, None, GrayOut, None, Suppress,
                                   Suppress, None, None));
}

TEST_F(ConditionsTest, RowsAndOptionsFollowAQuestionOfAnotherPage) {
  // Option 11 disappears while question 1, which lives on the other form, holds 1.
  const Code options = Option(1, 10) + SuppressIf(EqIdVal(1, 1), Option(1, 11)) + Option(1, 12);
  Publish(StoredFormset(
      Form(1, GrayOutIf(EqIdVal(1, 1), Checkbox({2, kStore, 1})) + OneOf({3, kStore, 2}, options)) +
      Form(2, Checkbox({1, kStore, 0}))));
  EnterSetup();
  EXPECT_EQ(ResultOf(2), None);
  EXPECT_THAT(OptionValues(Control(3)), ElementsAre(10, 11, 12));
  Edit(1, 1);
  EXPECT_EQ(ResultOf(2), GrayOut);
  EXPECT_THAT(OptionValues(Control(3)), ElementsAre(10, 12));
  // A checkbox has no option opcodes of its own, and still offers 0 and 1.
  EXPECT_THAT(OptionValues(Control(1)), ElementsAre(0, 1));
}

TEST_F(ConditionsTest, AQuestionOfTheOwnPageWinsOverOneWithTheSameIdElsewhere) {
  // The first form's question 1 holds 1 and the second form's holds 2. The condition compares with
  // 2, so it is true only if the control's own page is searched first.
  PutStore({1, 2});
  Publish(
      StoredFormset(Form(1, Numeric({1, kStore, 0})) +
                    Form(2, SuppressIf(EqIdVal(1, 2), Checkbox({2})) + Numeric({1, kStore, 1}))));
  EnterSetup();
  EXPECT_EQ(ResultOf(2), Suppress);
}

TEST_F(ConditionsTest, AnAccessAttributeReplacesTheConditions) {
  EnterForm(SuppressIf(True(), Checkbox({1})));
  // Indexed by the access value: 1 leaves the control alone, 2 grays it and 3 suppresses it. The
  // loop starts at 1, so entry 0 is not read.
  const ConditionResult for_users[] = {Suppress, None, GrayOut, Suppress};
  for (uint32_t access = 1; access <= 3; ++access) {
    Control(1).flags = access << kControlAccessShift;
    post.user_access = true;
    EXPECT_EQ(ResultOf(1), for_users[access]);
    // Without user access the attribute hides nothing, and the enclosing SuppressIf(True) is still
    // ignored.
    post.user_access = false;
    EXPECT_EQ(ResultOf(1), None);
  }
}

TEST_F(ConditionsTest, ANoSubmitCheckJudgesTheQuestionItFollows) {
  // THIS pushes the value of the question whose scope holds the check, so neither expression names
  // a question id.
  const Code own = Op(EFI_IFR_THIS_OP);
  const Code too_large = own + Number(5) + Op(EFI_IFR_GREATER_THAN_OP);
  const Code too_short = own + Op(EFI_IFR_LENGTH_OP) + Number(2) + Op(EFI_IFR_LESS_THAN_OP);
  EnterForm(Scoped(Numeric({1, kStore, 0}), NoSubmitIf(2, too_large)) +
                Scoped(StringQuestion({2, kStore, 2}, 4), NoSubmitIf(3, too_short)),
            {u"Formset", u"Too large", u"Too short"});
  EXPECT_FALSE(CheckNoSubmitIf(Engine::Get()));
  // One character is fewer than the two required.
  Edit(2, u'a');
  EXPECT_TRUE(CheckNoSubmitIf(Engine::Get()));
  // 6 is above the limit of 5 while the text is still too short. One box appears for this check,
  // for question 1, which comes first on the form.
  Edit(1, 6);
  EXPECT_TRUE(CheckNoSubmitIf(Engine::Get()));
  EXPECT_THAT(boxes.shown, ElementsAre(u"Submit error: Too short", u"Submit error: Too large"));
}

TEST_F(ConditionsTest, ReadAndWriteExpressionsRunOnEachEvaluation) {
  PutStore({0, 4});
  // Reads byte 1 of the store, which holds 4. Doubled by the read expression, it gives question 1
  // the value 8.
  const Code get = Op(EFI_IFR_GET_OP, kStore, uint16_t{1}, EFI_IFR_TYPE_NUM_SIZE_8);
  // The write expression copies the question's value to byte 2, where question 2 shows it.
  const Code set = Op(EFI_IFR_SET_OP, kStore, uint16_t{2}, EFI_IFR_TYPE_NUM_SIZE_8);
  const Code expressions = Op(EFI_IFR_READ_OP) +
                           Expression(get + Number(2) + Op(EFI_IFR_MULTIPLY_OP)) +
                           Op(EFI_IFR_WRITE_OP) + Expression(Op(EFI_IFR_THIS_OP) + set);
  const Code map = Op(EFI_IFR_FORM_MAP_OP, uint16_t{1}, uint16_t{1}, EFI_HII_STANDARD_FORM_GUID);
  Publish(StoredFormset(
      Scoped(map, Scoped(Numeric({1, kStore, 0}), expressions) + Numeric({2, kStore, 2}))));
  EnterSetup();
  // Evaluating the condition is what runs both expressions, as nothing has been edited.
  EXPECT_EQ(ResultOf(1), None);
  EXPECT_EQ(Value(1), 8U);
  EXPECT_EQ(Value(2), 8U);
}

TEST_F(ConditionsTest, ACopyOfASpecialControlIsEditedWithoutTheOriginal) {
  SetupDatabase database = test::MakeBareDatabase();
  database.special_controls = {{.variable_guid = kStoreGuid, .list_kind = 7}};
  Start(database);
  PutStore({3});
  const Code list = OneOf({.id = 3, .store = kStore, .offset = 8, .prompt = 1}, Option(1, 0));
  // The outer condition compares question 2 with 1. The inner one compares question 1 with
  // kSpecialControlValue, and it is the one that the lookup has to find.
  EnterForm(Numeric({1, kStore, 0}) + Checkbox({2}) +
            GrayOutIf(EqIdVal(2, 1), SuppressIf(EqIdVal(1, kSpecialControlValue), list)));
  const ControlRecord& original = Control(3);
  EXPECT_EQ(GetEqIdValue(Engine::Get(), Control(1)), std::nullopt);
  const EqIdCondition condition = FindEqIdCondition(Engine::Get(), original).value();
  EXPECT_EQ(condition.row->list_kind, 7U);
  EXPECT_EQ(condition.variable_index, Control(1).variable_index);

  ControlRecord copy = original;
  // Question 1 holds 3, so this new operand makes the copy's condition true and suppresses the
  // copy.
  SetControlEqIdValue(Engine::Get(), copy, 3);
  SetControlPrompt(copy, 50);
  // 0x100 and 0xFFFF do not fit in one byte, so they show that the option values keep their width.
  SetControlOptions(copy, {{{4, 0x100}, {5, 0xFFFF}}});
  SetControlVarOffset(copy, 10);
  EXPECT_EQ(GetEqIdValue(Engine::Get(), copy), 3);
  EXPECT_EQ(EvaluateControlCondition(Engine::Get(), copy), Suppress);
  EXPECT_EQ(GetIfrPromptId(copy.question), 50);
  EXPECT_EQ(GetIfrVarOffset(copy.question), 10);
  EXPECT_THAT(OptionValues(copy), ElementsAre(0x100, 0xFFFF));

  // An edit of the copy that reached the form code it came from would show up here.
  EXPECT_EQ(GetEqIdValue(Engine::Get(), original), kSpecialControlValue);
  EXPECT_EQ(GetIfrPromptId(original.question), 1);
  EXPECT_THAT(OptionValues(original), ElementsAre(0));
}

}  // namespace
}  // namespace vorq::engine
