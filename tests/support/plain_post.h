// The least that an engine needs around it. Images that run in the emulator use this too.
#pragma once

#include "base/format.h"
#include "engine/boot_options_source.h"
#include "engine/forms/setup_database.h"
#include "engine/forms/variable_table.h"
#include "engine/links.h"
#include "engine/variable_index.h"
#include "uefi/variable.h"

namespace vorq::test {

inline constexpr EFI_GUID kBuiltInVariableGuid = "4C1F8A27-D5B3-4E90-A762-3B8E0D9C51F4"_guid;
inline constexpr uint32_t kBuiltInVariableCount = 55;

// No pages, and the engine's built-in variables as UEFI variables named "Setup", "Var1", "Var2"...
inline engine::SetupDatabase MakeBareDatabase() {
  engine::SetupDatabase database;
  for (uint32_t index = 0; index < kBuiltInVariableCount; ++index) {
    VariableRecord record{.vendor_guid = kBuiltInVariableGuid,
                          .attributes = uefi::kStoredRuntime,
                          .flags = kVariableEfiStore};
    engine::SetName(record, index == engine::kVarIndexSetup ? u"Setup" : Format(u"Var%d", index));
    database.variables.push_back(record);
  }
  return database;
}

// A POST without load options, whose encoding of a password adds 1 to each character.
struct PlainPost : engine::PostLink, engine::BootOptionsSource {
  bool HasUserAccessOnly() const override { return user_access; }
  Bytes EncodePasswordCopy(StringView text, size_t width) override {
    String encoded(text);
    for (char16_t& c : encoded) ++c;
    Bytes stored(width);
    CopyBytes(stored, ElementBytes(encoded));
    return stored;
  }
  BootOptionsSource& boot_options() override { return *this; }
  bool GraphicalSessionActive() const override { return false; }
  void EnsurePostScreen() override {}
  EFI_STATUS RunNestedSetup() override { return EFI_SUCCESS; }

  std::vector<engine::OptionState> Options(engine::OptionList) const override { return {}; }
  uint16_t PlaceholderNumber(engine::OptionList) const override { return UINT16_MAX; }
  void SetAttributes(engine::OptionList, const engine::OptionState&) override {}
  EFI_STATUS DeleteRemovedOptions() override { return EFI_SUCCESS; }
  void RestoreRemovedOptions() override {}
  std::optional<engine::LegacyOptionState> FindLegacyOption(uint16_t) const override { return {}; }
  std::optional<engine::LegacyOptionState> CurrentBbsBootOption() const override { return {}; }
  void SetGroupOffset(uint16_t, size_t) override {}
  Bytes GetBbsDevicePath(uint16_t) const override { return {}; }
  Bytes ConvertDefaultLegacyDevOrder(ByteView) override { return {}; }
  Bytes SyncLegacyDevOrderToBootOrder(ByteView) override { return {}; }

  bool user_access = false;
};

}  // namespace vorq::test
