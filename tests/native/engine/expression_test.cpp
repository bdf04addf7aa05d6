/*
 * Runs IFR expressions through the engine's stack machine and compares the results with tables.
 * Condition evaluates the expression of a suppress-if and can fail with a status, while ValueOf
 * evaluates a value expression, where a failure shows as an undefined value. Both run for question
 * 1 of a form whose store, rules and texts the fixture sets up. Operands are pushed left to right
 * before their operator, and a failing case prints its index.
 */
#include "engine/engine.h"
#include "engine/expression/machine.h"
#include "engine/forms/control_host.h"
#include "engine/forms/hii_packages.h"
#include "engine/variable_cache.h"
#include "fake/handles.h"
#include "forms_test.h"
#include "uefi/pool.h"

namespace vorq::engine {
namespace {

using namespace ifr;

// A text's string id is its position here plus one, so b is string 2. Some cases use that id as a
// plain number, so new texts belong at the end.
const std::vector<String> kTexts = {u"abcb", u"b",   u"a::b::c", u"::",   u"val=0x1f",
                                    u"31",   u"A*B", u"ab",      u"true", u"B"};

Code Str(StringView text) {
  // A text that is not in the table gets id 11, one past the last string. The case with a missing
  // text relies on this.
  const auto id = std::find(kTexts.begin(), kTexts.end(), text) - kTexts.begin() + 1;
  return Op(EFI_IFR_STRING_REF1_OP, static_cast<uint16_t>(id));
}
Code Rule(uint8_t id, const Code& expression) {
  return Scoped(Op(EFI_IFR_RULE_OP, id), expression);
}
Code RuleRef(uint8_t id) { return Op(EFI_IFR_RULE_REF_OP, id); }
Code Binary(uint64_t left, uint64_t right, EFI_IFR_OP op) {
  return Number(left) + Number(right) + Op(op);
}

// Expressions run for question 1, which holds 7; question 2 holds 0x1234.
class ExpressionTest : public FormsTest {
 protected:
  ExpressionTest() {
    // The bytes 0x34 and 0x12 at offset 1 belong to question 2, which reads them low byte first as
    // 0x1234.
    PutStore({7, 0x34, 0x12});
    // Rule 2 is the constant 40. Rule 3 refers to itself twice, so its evaluation would never
    // finish without a limit.
    EnterForm(Rule(2, Number(40)) + Rule(3, RuleRef(3) + RuleRef(3) + Op(EFI_IFR_ADD_OP)) +
                  Numeric({1, kStore, 0}) + Numeric({2, kStore, 1}, 1),
              kTexts);
  }

  static Result<IfrValue> Condition(const Code& expression) {
    // The text opcode after the expression is not part of it, so evaluation has to stop there.
    const Code code = SuppressIf(expression, Text());
    ControlHost host(Engine::Get(), Control(1));
    return EvaluateIfrExpression(Opcode(code.bytes), host);
  }

  static IfrValue ValueOf(const Code& expression) {
    // The 99 follows the closed expression. If evaluation ran on past the end, 99 would turn up as
    // the result.
    const Code code = Expression(expression) + Number(99);
    ControlHost host(Engine::Get(), Control(1));
    return EvaluateValueExpression(Opcode(code.bytes), host);
  }
};

// Numbers are unsigned, 64 bits wide and wrap, so 1 - 2 gives all ones. Shift counts wrap at 64,
// which makes 1 shifted left by 65 equal 2. The right operand of a product counts with its low 32
// bits: 3 times 2^32 + 2 gives 6.
TEST_F(ExpressionTest, ComputesNumbersAndTruthValues) {
  constexpr uint64_t kOnes = ~uint64_t{0};
  // Searches abcb from the given position: b from 2 is found at 3, and a miss gives all ones. Flag
  // 1 ignores case, so B is found at 1.
  const auto find = [](StringView wanted, uint64_t from, uint8_t flags) {
    return Str(u"abcb") + Str(wanted) + Number(from) + Op(EFI_IFR_FIND_OP, flags);
  };
  // A missing question such as 77 compares as 0. In EQ_ID_VAL_LIST the second word is the list's
  // length, so with length 1 just the 3 is compared and the 7 is not seen. A true conditional
  // takes the value pushed last, here 2. Span with flag 1 runs while characters lie in a to b and
  // stops at index 2; with flag 0 it runs from 2 until one does, at 3.
  const std::pair<Code, uint64_t> cases[] = {
      {EqIdVal(2, 0x1234), true},
      {EqIdVal(1, 8), false},
      {EqIdVal(77, 0), true},
      {Op(EFI_IFR_EQ_ID_ID_OP, uint16_t{1}, uint16_t{2}), false},
      {Op(EFI_IFR_EQ_ID_VAL_LIST_OP, uint16_t{1}, uint16_t{2}, uint16_t{3}, uint16_t{7}), true},
      {Op(EFI_IFR_EQ_ID_VAL_LIST_OP, uint16_t{1}, uint16_t{1}, uint16_t{3}, uint16_t{7}), false},
      {Op(EFI_IFR_THIS_OP), 7},
      {Number(2) + Op(EFI_IFR_QUESTION_REF2_OP), 0x1234},
      {Number(2) + Op(EFI_IFR_QUESTION_REF3_OP, uint16_t{0}, kFormset), 0x1234},
      {True() + False() + Op(EFI_IFR_AND_OP) + Op(EFI_IFR_NOT_OP), true},
      {False() + True() + Op(EFI_IFR_OR_OP), true},
      {Binary(kOnes, 1, EFI_IFR_LESS_THAN_OP), true},
      {Binary(2, 2, EFI_IFR_GREATER_EQUAL_OP), true},
      {Binary(2, 2, EFI_IFR_GREATER_THAN_OP), false},
      {Binary(1, 65, EFI_IFR_SHIFT_LEFT_OP), 2},
      {Binary(kOnes, 63, EFI_IFR_SHIFT_RIGHT_OP), 1},
      {Binary(1, 2, EFI_IFR_SUBTRACT_OP), kOnes},
      {Binary(3, (uint64_t{1} << 32) + 2, EFI_IFR_MULTIPLY_OP), 6},
      {Binary(17, 5, EFI_IFR_DIVIDE_OP), 3},
      {Binary(17, 5, EFI_IFR_MODULO_OP), 2},
      {Op(EFI_IFR_ONES_OP) + Op(EFI_IFR_BITWISE_NOT_OP), 0},
      {Number(4) + Op(EFI_IFR_DUP_OP) + Op(EFI_IFR_ADD_OP), 8},
      {True() + Number(1) + Number(2) + Op(EFI_IFR_CONDITIONAL_OP), 2},
      {Number(2) + RuleRef(2) + Op(EFI_IFR_ADD_OP), 42},
      {Str(u"val=0x1f") + Op(EFI_IFR_TO_UINT_OP), 31},
      {Str(u"31") + Op(EFI_IFR_TO_UINT_OP), 0},
      {Str(u"true") + Op(EFI_IFR_TO_BOOLEAN_OP), true},
      {Str(u"abcb") + Op(EFI_IFR_LENGTH_OP), 4},
      {Str(u"ab") + Str(u"b") + Op(EFI_IFR_LESS_THAN_OP), true},
      {Str(u"A*B") + Str(u"abcb") + Op(EFI_IFR_MATCH_OP), true},
      {find(u"b", 2, 0), 3},
      {find(u"b", 4, 0), kOnes},
      {find(u"B", 0, 0), kOnes},
      {find(u"B", 0, 1), 1},
      {Str(u"abcb") + Str(u"ab") + Number(0) + Op(EFI_IFR_SPAN_OP, uint8_t{1}), 2},
      {Str(u"abcb") + Str(u"ab") + Number(2) + Op(EFI_IFR_SPAN_OP, uint8_t{0}), 3},
  };
  for (const auto& c : cases) {
    // 0xBAD is not an expected result in the table, so an expression that fails cannot pass by
    // accident.
    EXPECT_EQ(Condition(c.first).ValueOr(IfrValue::Number(0xBAD)).number, c.second) << &c - cases;
  }
}

TEST_F(ExpressionTest, ComputesTexts) {
  const auto token = [](uint64_t n) {
    return Str(u"a::b::c") + Str(u"::") + Number(n) + Op(EFI_IFR_TOKEN_OP);
  };
  // Positions count from 0, so token 1 of a::b::c is b, and two characters from position 1 of abcb
  // are bc. A position past the end, or an unknown string id taken from the stack, gives an empty
  // text instead of an error.
  const std::pair<Code, String> cases[] = {
      {True() + Op(EFI_IFR_TO_STRING_OP, uint8_t{0}), u"True"},
      {Number(255) + Op(EFI_IFR_TO_STRING_OP, uint8_t{0}), u"255"},
      {Number(255) + Op(EFI_IFR_TO_STRING_OP, uint8_t{2}), u"ff"},
      {Str(u"ab") + Op(EFI_IFR_TO_UPPER_OP), u"AB"},
      {Str(u"ab") + Str(u"31") + Op(EFI_IFR_CATENATE_OP), u"ab31"},
      {Str(u"abcb") + Binary(1, 2, EFI_IFR_MID_OP), u"bc"},
      {Str(u"abcb") + Binary(4, 2, EFI_IFR_MID_OP), u""},
      {token(1), u"b"},
      {token(~uint64_t{0}), u""},
      {Number(2) + Op(EFI_IFR_STRING_REF2_OP), u"b"},
      {Number(500) + Op(EFI_IFR_STRING_REF2_OP), u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Condition(c.first).ValueOr({}).text, c.second) << &c - cases;
}

TEST_F(ExpressionTest, ReportsWhatCannotBeComputed) {
  // An operator without operands is denied, and two values left on the stack are invalid. The
  // divisor 2^32 has only zeros in its low 32 bits and fails like a division by zero. 0x10000 does
  // not fit a question id and must not be cut to 0. Rule 9 does not exist, and the endless rule 3
  // is stopped with ABORTED.
  const std::pair<Code, EFI_STATUS> cases[] = {
      {Op(EFI_IFR_NOT_OP), EFI_ACCESS_DENIED},
      {True() + True(), EFI_INVALID_PARAMETER},
      {Binary(1, 1, EFI_IFR_AND_OP), EFI_INVALID_PARAMETER},
      {Binary(1, 0, EFI_IFR_DIVIDE_OP), EFI_INVALID_PARAMETER},
      {Binary(1, uint64_t{1} << 32, EFI_IFR_MODULO_OP), EFI_INVALID_PARAMETER},
      {Number(1) + Str(u"b") + Op(EFI_IFR_EQUAL_OP), EFI_INVALID_PARAMETER},
      {Number(0x10000) + Op(EFI_IFR_QUESTION_REF2_OP), EFI_NOT_FOUND},
      {Str(u"no such text") + Str(u"b") + Op(EFI_IFR_CATENATE_OP), EFI_NOT_FOUND},
      {RuleRef(9), EFI_NOT_FOUND},
      {RuleRef(3), EFI_ABORTED},
  };
  for (const auto& c : cases) EXPECT_EQ(Condition(c.first).Status(), c.second) << &c - cases;
}

TEST_F(ExpressionTest, ValueExpressionsComputeOrAreUndefined) {
  // The map pairs 1 with 10 and 2 with 20. An input of 2 gives 20, and the case that adds 1
  // expects 21. An input of 3 has no pair and is undefined.
  const auto map = [](uint64_t input) {
    return Number(input) +
           Scoped(Op(EFI_IFR_MAP_OP), Number(1) + Number(10) + Number(2) + Number(20));
  };
  const std::pair<Code, std::optional<uint64_t>> cases[] = {
      {Number(5), 5},
      {Binary(17, 5, EFI_IFR_MODULO_OP), 2},
      {Binary(17, 0, EFI_IFR_MODULO_OP), std::nullopt},
      {Binary(1, 1, EFI_IFR_EQUAL_OP) + Binary(3, 4, EFI_IFR_CONDITIONAL_OP), 4},
      {map(2) + Number(1) + Op(EFI_IFR_ADD_OP), 21},
      {map(3), std::nullopt},
      {Number(1) + Op(EFI_IFR_UNDEFINED_OP), std::nullopt},
      {Op(EFI_IFR_GET_OP, kStore, uint16_t{1}, EFI_IFR_TYPE_NUM_SIZE_16), 0x1234},
      {Op(EFI_IFR_GET_OP, uint16_t{9}, uint16_t{1}, EFI_IFR_TYPE_NUM_SIZE_16), std::nullopt},
  };
  for (const auto& c : cases) {
    const IfrValue value = ValueOf(c.first);
    // The type decides whether there is a result, since a number of 0 would also be a valid one.
    const bool defined = value.type != EFI_IFR_TYPE_UNDEFINED;
    EXPECT_EQ(defined ? std::optional(value.number) : std::nullopt, c.second) << &c - cases;
  }

  // Writes the 7 of question 1 over the low byte of question 2, so 0x1234 becomes 0x1207.
  ValueOf(Op(EFI_IFR_THIS_OP) + Op(EFI_IFR_SET_OP, kStore, uint16_t{1}, EFI_IFR_TYPE_NUM_SIZE_8));
  EXPECT_EQ(Value(2), 0x1207U);
}

// Question 2 of another driver's formset holds 0x55 and is found by that driver's device path.
TEST_F(FormsTest, QuestionsOfAnotherFormsetAreFoundByDevicePath) {
  // The protocol's caller owns the returned text and frees it from the pool, so release gives up
  // the pointer here.
  EFI_DEVICE_PATH_TO_TEXT_PROTOCOL converter{.ConvertDevicePathToText = [](auto* path, bool, bool) {
    return (*uefi::CopyToPool(FormatDevicePathText(uefi::DevicePath::Copy(path)))).release();
  }};
  firmware.handles().Install(converter);
  firmware.variables().Put(u"Other", kStoreGuid, Bytes(kStoreSize, 0x55));
  const test::FormOwner& other =
      Publish(Formset(kOtherFormset, EfiVarStore(kStore, kStoreGuid, "Other", kStoreSize) +
                                         Form(1, Numeric({2, kStore, 0}))));
  PutStore({7});
  // Question 2 exists just in the other formset, and question 1 just in this one. A lookup of
  // question 1 therefore tells where it went: 7 means that it stayed here, and 0 that it went to
  // the other formset and found nothing. String 2 is the other driver's path.
  EnterForm(Numeric({1, kStore, 0}) + Numeric({3, kStore, 1}),
            {u"Formset", GetDevicePathText(other.handle()).value(), u"Pci(0x99,0x9)"});

  // The arguments after the question id pick the opcode's short form, the one with a path, or the
  // one with a path and a GUID. The path is a string id, and 0 means none.
  const auto remote = [](uint16_t question, auto... where) {
    return Number(question) + Op(EFI_IFR_QUESTION_REF3_OP, where...);
  };
  const std::pair<Code, std::optional<uint64_t>> cases[] = {
      {remote(2, uint16_t{2}), 0x55},
      {remote(2, uint16_t{2}, EFI_GUID{}), 0x55},
      {remote(1, uint16_t{0}, kOtherFormset), 0},
      {remote(1, uint16_t{2}), 0},
      // A path that no driver has, or none at all, leaves the question in its own page.
      {remote(1, uint16_t{3}), 7},
      {remote(1, uint16_t{0}), 7},
      {remote(1), 7},
      // A path string that is missing gives no value.
      {remote(1, uint16_t{40}), std::nullopt},
  };
  for (const auto& c : cases) {
    // Adding zero leaves a number unchanged, so the case still sees what the lookup found.
    const Code code = SuppressIf(c.first + Number(0) + Op(EFI_IFR_ADD_OP), Text());
    ControlHost host(Engine::Get(), Control(1));
    const Result<IfrValue> value = EvaluateIfrExpression(Opcode(code.bytes), host);
    EXPECT_EQ(value ? std::optional(value->number) : std::nullopt, c.second) << &c - cases;
  }
}

}  // namespace
}  // namespace vorq::engine
