#pragma once

#include "engine/expression/machine.h"
#include "engine/forms/records.h"

namespace vorq::engine {

class Engine;
class VariableCache;

// Lets a control's expressions reach the page set, the variable cache and its package's strings.
class ControlHost final : public ExpressionHost {
 public:
  ControlHost(Engine& engine, const ControlRecord& control);

  // Stores a value in the cache; nothing happens for an unknown question.
  EFI_STATUS WriteQuestionValueById(uint16_t question_id, const IfrValue& value) const;

  Result<IfrValue> ReadQuestionValueById(uint16_t question_id) override;
  Result<IfrValue> ReadOwnValue() override;
  Result<IfrValue> ReadRemoteValue(uint16_t question_id,
                                   const EFI_IFR_QUESTION_REF3& where) override;
  Result<uint64_t> ReadStore(const EFI_IFR_GET& where) override;
  EFI_STATUS WriteStore(const EFI_IFR_GET& where, uint64_t value) override;
  Opcode FindRule(uint8_t rule_id) override;
  std::optional<String> GetText(StringId id) override;
  Result<String> ChangeCase(StringView text, bool to_upper) override;
  Result<bool> Matches(StringView text, StringView pattern) override;

 private:
  Result<PageNumber> FindRemotePage(const EFI_IFR_QUESTION_REF3& where);
  Result<uint32_t> FindStore(const EFI_IFR_GET& where) const;

  Engine& engine_;
  VariableCache& cache_;
  const ControlRecord& control_;
};

}  // namespace vorq::engine
