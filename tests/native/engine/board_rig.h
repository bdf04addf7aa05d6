// The engine over the reference board's database, forms and form owner.
#pragma once

#include <functional>
#include <map>

#include "contracts/compiled_forms.h"
#include "fake/variables.h"
#include "reference_board/setup_forms/setup_forms.h"
#include "support/engine_rig.h"

namespace vorq::test {

inline constexpr uint16_t kPlaceholder = UINT16_MAX;

Bytes Words(const std::vector<uint16_t>& words);

// A POST whose load options, legacy groups and setup session the test supplies.
struct ScriptedPost : PlainPost {
  bool GraphicalSessionActive() const override { return session_active; }
  EFI_STATUS RunNestedSetup() override { return run_setup(); }

  std::vector<engine::OptionState> Options(engine::OptionList list) const override;
  void SetAttributes(engine::OptionList list, const engine::OptionState& option) override;
  std::optional<engine::LegacyOptionState> FindLegacyOption(uint16_t number) const override;
  std::optional<engine::LegacyOptionState> CurrentBbsBootOption() const override {
    return FindLegacyOption(shown_legacy_option);
  }
  void SetGroupOffset(uint16_t number, size_t offset) override {
    legacy[number].group_offset = offset;
  }
  // Not a real path, but one that tells the devices apart.
  Bytes GetBbsDevicePath(uint16_t bbs_index) const override { return Words({bbs_index}); }

  std::map<engine::OptionList, std::vector<engine::OptionState>> lists;
  std::map<uint16_t, engine::LegacyOptionState> legacy;
  uint16_t shown_legacy_option = 0;
  bool session_active = false;
  std::function<EFI_STATUS()> run_setup;
};

class BoardRig : public EngineRig {
 public:
  // Starts the board's form owner and the engine; the languages are English, French and Chinese.
  explicit BoardRig(const std::vector<fake::Variable>& stored = {});

  // What a reset leaves, for the next rig.
  std::vector<fake::Variable> NonVolatile();

  Bytes Stored(StringView name, const EFI_GUID& guid = EFI_GLOBAL_VARIABLE);
  Bytes Stored(const forms::FormVariable& variable) { return Stored(variable.name, variable.guid); }
  uint64_t Stored(const forms::FormField& field);

  // Gives each option a variable, and stores their numbers as the order.
  void SetOptions(engine::OptionList list, const std::vector<engine::OptionState>& options);

  std::string BoardLog();

  ScriptedPost boot;
  board::SetupForms owner;
};

}  // namespace vorq::test
