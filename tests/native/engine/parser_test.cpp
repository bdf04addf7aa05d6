#include "engine/forms/formset_parser.h"
#include "engine/forms/variable_table.h"
#include "engine/ifr/readers.h"
#include "fake/hii.h"
#include "forms_test.h"

namespace vorq::engine {
namespace {

using namespace ifr;
using testing::ElementsAre;

Result<ParsedFormset> ParsePackage(Bytes package) {
  return ParseFormsPackage(std::make_shared<const Bytes>(std::move(package)),
                           [](StringId) { return u"default"; });
}

ParsedFormset Parse(const Code& body) {
  return *ParsePackage(FormsPackage(Formset(kFormset, body)));
}

std::vector<ControlRef> ParseControls(const Code& body) {
  return Parse(Form(1, body)).forms[0].page.controls;
}

template <typename Field>
auto Each(const std::vector<ControlRef>& controls, Field field) {
  std::vector<decltype(field(*controls[0]))> fields;
  for (const ControlRef& control : controls) fields.push_back(field(*control));
  return fields;
}

TEST(Parser, RejectsMalformedPackages) {
  Code unclosed = Formset(kFormset, Form(1));
  unclosed.bytes.resize(unclosed.bytes.size() - 2);
  Code too_many_classes = Formset(kFormset, {});
  too_many_classes.bytes[sizeof(EFI_IFR_FORM_SET) - sizeof(EFI_GUID) - 1] = 2;
  const Code cases[] = {
      unclosed,
      too_many_classes,
      Form(1),
      Formset(kFormset, Code{{EFI_IFR_TEXT_OP, 0}}),
      Formset(kFormset, Code{{EFI_IFR_TEXT_OP, 100}}),
      Formset(kFormset, Form(1, Op(EFI_IFR_CHECKBOX_OP, uint32_t{0}))),
      Formset(kFormset, Scoped(Op(EFI_IFR_FORM_MAP_OP, uint16_t{1}))),
      Formset(kFormset, Scoped(Op(EFI_IFR_END_OP))),
  };
  for (const Code& code : cases) {
    EXPECT_EQ(ParsePackage(FormsPackage(code)).Status(), EFI_INVALID_PARAMETER) << &code - cases;
  }
  EXPECT_EQ(ParsePackage(fake::StringPackage("en-US", {u"a"})).Status(), EFI_UNSUPPORTED);
}

TEST(Parser, MakesAControlOfEachStatementAndOfEachCheckInAQuestion) {
  const Code checks =
      NoSubmitIf(9, True()) + Scoped(Op(EFI_IFR_INCONSISTENT_IF_OP, uint16_t{9}), True());
  const auto controls = ParseControls(
      Scoped(Op(EFI_IFR_SUBTITLE_OP, uint32_t{3}), Text() + Scoped(Numeric({1}), checks)) +
      Scoped(Checkbox({2}), Op(EFI_IFR_GUID_OP, kSwitchCheckboxGuid)) + Checkbox({3}) +
      Scoped(Op(EFI_IFR_RULE_OP, uint8_t{7}), True()) + Ref(1));
  using enum ControlType;
  EXPECT_THAT(Each(controls, [](auto& c) { return c.type; }),
              ElementsAre(Subtitle, Text, Numeric, NoSubmitIf, InconsistentIf, Switch, Checkbox,
                          Rule, Ref));
  // Favourites are stored by this number: opcodes within earlier scopes, and their ENDs.
  EXPECT_THAT(Each(controls, [](auto& c) { return c.identity.first; }),
              ElementsAre(0, 0, 0, 0, 0, 7, 9, 9, 11));
}

TEST(Parser, ReadsFlagsAndRefreshIntervals) {
  const Code action = QuestionOp(EFI_IFR_ACTION_OP, {5});
  const auto controls = ParseControls(
      Checkbox({.id = 1, .flags = EFI_IFR_FLAG_CALLBACK | EFI_IFR_FLAG_RESET_REQUIRED}) +
      Scoped(Checkbox({2}), Op(EFI_IFR_LOCKED_OP) + Op(EFI_IFR_REFRESH_OP, uint8_t{60})) +
      Scoped(Checkbox({3}), Op(EFI_IFR_REFRESH_OP, uint8_t{2})) +
      QuestionOp(EFI_IFR_TIME_OP, {4}, EFI_QF_DATE_TIME_STORAGE_CLOCK) +
      SuppressIf(EqIdVal(1, 0x0B), action) + action + Op(EFI_IFR_LOCKED_OP) + Checkbox({6}));
  EXPECT_THAT(Each(controls, [](auto& c) { return c.flags; }),
              ElementsAre(0x29, 0xFF11, 0x0A01, 0x0501, 0x0101, 0x01, 0x01, 0x11));
}

TEST(Parser, DefaultsCoverExactlyTheQuestionsStorage) {
  const Code wide_option = Op(EFI_IFR_ONE_OF_OPTION_OP, uint16_t{1}, EFI_IFR_OPTION_DEFAULT,
                              EFI_IFR_TYPE_NUM_SIZE_64, uint64_t{3});
  const Code word_option =
      Op(EFI_IFR_ONE_OF_OPTION_OP, uint16_t{1}, uint8_t{0}, EFI_IFR_TYPE_NUM_SIZE_16, uint16_t{1});
  const auto by_value = [](const Code& expression) {
    return Scoped(Op(EFI_IFR_DEFAULT_OP, uint16_t{0}, EFI_IFR_TYPE_OTHER),
                  Scoped(Op(EFI_IFR_VALUE_OP), expression));
  };
  const struct {
    Code question;
    Bytes standard;
    Bytes manufacturing;
    bool by_expression = false;
  } cases[] = {
      {Checkbox({1}), {}, {}},
      {Checkbox({1}, EFI_IFR_CHECKBOX_DEFAULT_MFG), {0}, {1}},
      {OneOf({1}, wide_option + Option(2, 4, EFI_IFR_OPTION_DEFAULT_MFG)), {3}, {4}},
      {Scoped(Numeric({1}, 1), Default(EFI_IFR_TYPE_NUM_SIZE_8, uint8_t{5}) +
                                   Default(EFI_IFR_TYPE_NUM_SIZE_16, uint16_t{0x607}, 0x20)),
       {5, 0},
       {7, 6}},
      {Scoped(Numeric({1}), by_value(Number(9))), {9}, {0}},
      {Scoped(Numeric({1}), by_value(EqIdVal(2, 2))), {0}, {0}, true},
      {Scoped(StringQuestion({1}, 2), Default(EFI_IFR_TYPE_STRING, uint16_t{1})),
       {'d', 0, 'e', 0},
       {0, 0, 0, 0}},
      {Scoped(Password({1}, 2), Default(EFI_IFR_TYPE_STRING, uint16_t{1})), {}, {}},
      {Scoped(QuestionOp(EFI_IFR_ORDERED_LIST_OP, {1}, uint8_t{2}, uint8_t{0}),
              word_option + Default(EFI_IFR_TYPE_BUFFER, uint32_t{0x00010002})),
       {2, 0, 1, 0},
       {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    const ControlRef control = ParseControls(c.question)[0];
    EXPECT_EQ(control->standard_default, c.standard);
    EXPECT_EQ(control->manufacturing_default, c.manufacturing);
    EXPECT_EQ(control->Has(kControlDefaultByExpression), c.by_expression);
  }
}

TEST(Parser, ParentsFollowTheLinksAndNeverFormACycle) {
  const ParsedFormset parsed = Parse(Form(1, Ref(3)) + Form(2) + Form(3, Ref(4) + Ref(1)) +
                                     Form(4, Ref(3) + Ref(4) + Ref(99)));
  std::vector<std::optional<size_t>> parents;
  for (const ParsedForm& form : parsed.forms) parents.push_back(form.parent);
  EXPECT_THAT(parents, ElementsAre(std::nullopt, 0, 0, 2));
}

TEST(Parser, TakesAFormMapsTitleFromItsStandardMethod) {
  const Code read = Scoped(Numeric({1}), Op(EFI_IFR_READ_OP) + Number(1));
  const Code other = Op(EFI_IFR_FORM_MAP_OP, uint16_t{1}, uint16_t{5}, kStoreGuid);
  const Code standard = Op(EFI_IFR_FORM_MAP_OP, uint16_t{2}, uint16_t{5}, kStoreGuid, uint16_t{6},
                           EFI_HII_STANDARD_FORM_GUID);
  const ParsedFormset parsed = Parse(Scoped(other, read) + Scoped(standard, read));
  EXPECT_EQ(parsed.forms[0].page.title_id, 5);
  EXPECT_FALSE(parsed.forms[0].page.controls[0]->Has(kControlValueExpressions));
  EXPECT_EQ(parsed.forms[1].page.title_id, 6);
  EXPECT_TRUE(parsed.forms[1].page.controls[0]->Has(kControlValueExpressions));
}

TEST(Parser, CutsLongVarstoreNames) {
  const ParsedFormset parsed = Parse(VarStore(1, kStoreGuid, std::string(100, 'n'), 4));
  EXPECT_EQ(NameOf(parsed.varstores[0]), String(39, u'n'));
}

TEST(IfrReaders, ReadLimitsInTheSizeOfTheQuestion) {
  for (uint8_t size = 0; size <= EFI_IFR_NUMERIC_SIZE; ++size) {
    const Code code = Numeric({1}, size, 2, ~uint64_t{0}, 3);
    const Opcode numeric(code.bytes);
    EXPECT_EQ(GetIfrStorageWidth(numeric), size_t{1} << size);
    EXPECT_EQ(GetIfrMinimum(numeric), 2U);
    EXPECT_EQ(GetIfrMaximum(numeric), ~uint64_t{0} >> (64 - (8 << size)));
    EXPECT_EQ(GetIfrStep(numeric), 3U);
  }
}

}  // namespace
}  // namespace vorq::engine
