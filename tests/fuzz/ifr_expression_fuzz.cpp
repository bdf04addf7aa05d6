// Both evaluators, on the expression of a rule that may also refer to itself.
#include "engine/expression/machine.h"
#include "fuzz/fuzz.h"
#include "support/ifr_builder.h"

namespace vorq::fuzz {
namespace {

using engine::IfrValue;
using engine::Opcode;

// Odd ids name nothing.
class Host final : public engine::ExpressionHost {
 public:
  explicit Host(Opcode rule) : rule_(rule) {}

  Result<IfrValue> ReadQuestionValueById(uint16_t id) override {
    if (id % 2 != 0) return EFI_NOT_FOUND;
    return IfrValue::Number(id);
  }
  Result<IfrValue> ReadOwnValue() override { return IfrValue::Text(u"own"); }
  Result<IfrValue> ReadRemoteValue(uint16_t id, const EFI_IFR_QUESTION_REF3& /*where*/) override {
    return ReadQuestionValueById(id);
  }
  Result<uint64_t> ReadStore(const EFI_IFR_GET& where) override {
    return TRY(ReadQuestionValueById(where.VarStoreId)).number;
  }
  EFI_STATUS WriteStore(const EFI_IFR_GET& where, uint64_t /*value*/) override {
    return ReadStore(where).Status();
  }
  Opcode FindRule(uint8_t id) override { return id % 2 != 0 ? Opcode() : rule_; }
  std::optional<String> GetText(StringId id) override {
    return id % 2 != 0 ? std::nullopt : std::optional<String>(u"0x1f,az");
  }
  Result<String> ChangeCase(StringView text, bool /*to_upper*/) override { return String(text); }
  Result<bool> Matches(StringView text, StringView pattern) override { return text == pattern; }

 private:
  Opcode rule_;
};

}  // namespace

// Each opcode, behind operands of each kind.
std::vector<Bytes> Seeds() {
  const ifr::Code text = ifr::Op(EFI_IFR_STRING_REF1_OP, uint16_t{2});
  std::vector<Bytes> seeds;
  for (uint8_t op = EFI_IFR_EQ_ID_VAL_OP; op <= EFI_IFR_CATENATE_OP; ++op) {
    for (const ifr::Code& operands : {ifr::True() + ifr::Number(2) + ifr::Number(0),
                                      text + text + ifr::Number(1), text + text}) {
      seeds.push_back(ifr::Expression(operands + ifr::Op(EFI_IFR_OP{op}, uint16_t{0})).bytes);
    }
  }
  return seeds;
}

void Evaluate(ByteView input) {
  const ifr::Code code = ifr::Op(EFI_IFR_SUPPRESS_IF_OP) + ifr::Code{ToVector(input)};
  const Opcode condition(code.bytes);
  Host host(condition.Next());
  (void)EvaluateIfrExpression(condition, host);
  EvaluateValueExpression(condition.Next(), host);
}

}  // namespace vorq::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorq::fuzz::Evaluate({data, size});
  return 0;
}
