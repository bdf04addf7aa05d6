// The setup engine on the fake firmware, without the layers above it.
#pragma once

#include <deque>

#include "contracts/post_manager.h"
#include "engine/boot_options_source.h"
#include "engine/engine.h"
#include "engine/forms/setup_database.h"
#include "engine/hii_context.h"
#include "engine/hooks.h"
#include "engine/links.h"
#include "fake/firmware.h"

namespace vorq::test {

inline constexpr EFI_GUID kBuiltInVariableGuid = "4C1F8A27-D5B3-4E90-A762-3B8E0D9C51F4"_guid;
inline constexpr uint32_t kBuiltInVariableCount = 55;

// No pages, and the engine's built-in variables as UEFI variables named "Setup", "Var1", "Var2"...
engine::SetupDatabase MakeBareDatabase();

// A POST without load options, whose encoding of a password adds 1 to each character.
struct PlainPost : engine::PostLink, engine::BootOptionsSource {
  bool HasUserAccessOnly() const override { return user_access; }
  Bytes EncodePasswordCopy(StringView text, size_t width) override;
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

// Notes what the engine asks of the screens, such as "save and exit?" or "show 3".
struct RecordingScreens : engine::ScreensLink {
  void ConfirmResetWithoutSaving() override { requests.emplace_back("reset?"); }
  void ConfirmSaveAndExit() override { requests.emplace_back("save and exit?"); }
  void ConfirmExitWithoutSaving() override { requests.emplace_back("exit?"); }
  void LeaveCurrentForm() override { requests.emplace_back("leave"); }
  void OnFormPageRemoved(const engine::PageRecord& page) override {
    Note("drop", page.page_number);
  }
  void BuildFormPage(engine::PageNumber page) override { Note("build", page); }
  void ShowFormPage(engine::PageNumber page) override { Note("show", page); }
  uint64_t GetInputForwardState() const override { return 0; }
  void RunTextEntryDialog(EFI_HII_HANDLE, StringId, StringId, char16_t*, size_t) override {}
  EFI_STATUS LaunchKestoProfile(KestoProfileCallback) override { return EFI_LOAD_ERROR; }

  void Note(const std::string& what, engine::PageNumber page);

  std::vector<std::string> requests;
};

// Stands in for the POST manager's message and information boxes.
class RecordingBoxes : public Instance<RecordingBoxes> {
 public:
  RecordingBoxes();

  std::vector<String> shown;  // "title: message"
  uint8_t button = 0;         // The answer to every box.

 private:
  PostManagerProtocol protocol_{};
};

class EngineRig {
 public:
  EngineRig();

  // Makes the engine, as the driver's entry does.
  void Start(engine::SetupDatabase database = MakeBareDatabase());
  // Builds pages, defaults and cache, as setup's entry does. Starts the engine if need be.
  void EnterSetup();

  // The live page or question with this id; the test fails when there is none.
  static engine::PageRecord& Page(uint16_t form_id);
  static engine::ControlRecord& Control(uint16_t question_id);
  // The cached value of a question of up to eight bytes.
  static uint64_t Value(uint16_t question_id);
  // Changes a value as the screens do, and gives the answer of an interactive question's owner.
  static EFI_STATUS Edit(uint16_t question_id, uint64_t value);

  fake::Firmware firmware;
  PlainPost post;
  RecordingScreens screens;
  RecordingBoxes boxes;

 private:
  Bytes own_strings_;
  engine::HookTable hook_table_;
  engine::Hooks hooks_{hook_table_};
  std::optional<engine::HiiContext> hii_;
  std::optional<engine::Engine> engine_;
};

}  // namespace vorq::test
