// The session as the toolkit and the engine below it see it.
#pragma once

#include "base/scope.h"
#include "engine/engine.h"
#include "engine/links.h"
#include "gui/core/toolkit_host.h"

namespace vorq::screens {

class Session;

// The engine calls it for as long as it lives. The session that owns it is not used before the
// session is made.
class SessionLinks final : public gui::ToolkitHost, public engine::ScreensLink, Pinned {
 public:
  SessionLinks(engine::Engine& engine, Session& session);
  ~SessionLinks() override;

 private:
  // gui::ToolkitHost
  void ShowPendingPage() override;
  void ProcessPackageNotifications() override;
  void ShowInvalidInputRange(gui::Item* item) override;
  void SetInputForwardState(uint64_t bits) override { input_forward_state_ = bits; }
  void RefreshPageStateImage() override;

  // engine::ScreensLink
  void ConfirmResetWithoutSaving() override;
  void ConfirmSaveAndExit() override;
  void ConfirmExitWithoutSaving() override;
  void LeaveCurrentForm() override;
  void ReportSaveFailure() override;
  void OnFormPageRemoved(const engine::PageRecord& page) override;
  void BuildFormPage(engine::PageNumber page) override;
  void ShowFormPage(engine::PageNumber page) override;
  uint64_t GetInputForwardState() const override { return input_forward_state_; }
  void RunTextEntryDialog(EFI_HII_HANDLE strings, StringId title, StringId prompt, char16_t* text,
                          size_t max_length) override;
  EFI_STATUS LaunchKestoProfile(KestoProfileCallback callback) override;

  engine::Engine& engine_;
  Session& session_;
  uint64_t input_forward_state_ = 0;
};

}  // namespace vorq::screens
