// The setup engine on the fake firmware, without the layers above it.
#pragma once

#include "contracts/post_manager.h"
#include "engine/engine.h"
#include "engine/hii_context.h"
#include "engine/hooks.h"
#include "fake/firmware.h"
#include "support/plain_post.h"

namespace vorq::test {

// Notes what the engine asks of the screens, such as "save and exit?" or "show 3".
struct RecordingScreens : engine::ScreensLink {
  void ConfirmResetWithoutSaving() override { requests.emplace_back("reset?"); }
  void ConfirmSaveAndExit() override { requests.emplace_back("save and exit?"); }
  void ConfirmExitWithoutSaving() override { requests.emplace_back("exit?"); }
  void LeaveCurrentForm() override { requests.emplace_back("leave"); }
  void ReportSaveFailure() override { requests.emplace_back("not saved"); }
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

  // Makes the engine, as the driver's entry does. `other_post` stands in for `post`.
  void Start(engine::SetupDatabase database = MakeBareDatabase(),
             engine::PostLink* other_post = nullptr);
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
