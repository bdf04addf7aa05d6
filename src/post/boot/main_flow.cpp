#include "post/boot/main_flow.h"

#include <algorithm>

#include "contracts/boot_platform.h"
#include "contracts/engine_setup_record.h"
#include "engine/cleanup.h"
#include "engine/defaults.h"
#include "engine/engine.h"
#include "engine/hii_context.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "engine/languages.h"
#include "engine/variable_cache.h"
#include "engine/version_strings.h"
#include "post/boot/boot_flow.h"
#include "post/boot/boot_menu.h"
#include "post/boot/boot_options.h"
#include "post/boot/boot_wait.h"
#include "post/boot/launch.h"
#include "post/boot/status_codes.h"
#include "post/keys/console_input.h"
#include "post/keys/hot_keys.h"
#include "post/legacy/bbs_table.h"
#include "post/platform/post_check.h"
#include "post/post.h"
#include "post/screen/post_screen.h"
#include "post/screen/text_screen.h"
#include "post/security/passwords.h"
#include "post/setup_host.h"
#include "strings/boot.h"
#include "uefi/firmware.h"
#include "uefi/protocol.h"
#include "uefi/status_code.h"

namespace vorq::post {
namespace {

using engine::CallHook;
using engine::HookId;

constexpr uefi::VariableKey kBootNext{u"BootNext"};
constexpr uefi::VariableKey kEnterKivUpdate{kEnterKivUpdateName, kEnterKivUpdateGuid};

// The session's status; nothing for a user, who is not let in. Where the graphical setup cannot
// run, a boot menu that was asked for is the text one, and setup is passed over.
std::optional<EFI_STATUS> EnterSetup(Post& post) {
  if (post.access_level == AccessLevel::User) {
    post.enter_setup_requested = false;
    return std::nullopt;
  }
  const ScopedValue muted(post.output_enabled, false);
  if (post.status != PostStatus::BootMenu) post.status = PostStatus::Setup;
  ResetConsoleInput();
  EFI_STATUS status = EFI_NOT_FOUND;
  if (post.setup_host().CanShowGraphicalSetup()) {
    status = RunSetupSession(post);
  } else {
    if (post.status == PostStatus::BootMenu) ShowTextBootPopup(post);
    post.enter_setup_requested = false;
  }
  uefi::BroadcastProtocolGuid(boot_signal::kSetupLeft);
  return status;
}

std::optional<uint16_t> ReadBootNext() {
  const Result<Bytes> value = uefi::GetVariableCopy(kBootNext);
  if (!value || value->size() != sizeof(uint16_t)) return std::nullopt;
  return *ReadAt<uint16_t>(*value);
}

// BootOrder up to its first entry that is inactive or has no option.
OptionOrder ReadBootCandidates(const BootOptions& options) {
  OptionOrder order = ReadStoredOrder(kBootOrder);
  const auto end = std::ranges::find_if(order, [&options](uint16_t number) {
    const BootOptionEntry* option = options.boot.Find(number);
    return option == nullptr || !option->active();
  });
  order.erase(end, order.end());
  return order;
}

void PrintNoOptionToBoot() {
  if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = uefi::SystemTable().ConOut) {
    out->OutputString(out, engine::GetOwnString(strings::kNoOptionToBoot).c_str());
  }
}

// The outermost call of PostBootMain.
class MainFlow {
 public:
  explicit MainFlow(Post& post) : post_(post) {}

  EFI_STATUS Run();

 private:
  // How a pass over the boot options ended.
  enum class Next : uint8_t { Setup, BackToFirmware };

  void TakeOverFromPostScreen();
  bool ReconcileWithFlowVariable();
  bool FollowFlowAndWait();
  Next BootPass();
  Next TryCandidates(std::span<const uint16_t> candidates);
  bool PromptUntilSetupIsRequested();
  void WaitForAKey();
  bool in_no_setup_flow() const { return post_.boot_flow == BootFlow::NoSetup; }

  Post& post_;
  EFI_STATUS result_ = EFI_SUCCESS;
  bool attempted_ = false;
  // Since the last key that the flow waited for.
  bool order_tried_ = false;
};

EFI_STATUS MainFlow::Run() {
  TakeOverFromPostScreen();
  // The caller may be a notification, and the timers must run while the keys are polled.
  const uefi::ScopedTpl application_level(TPL_APPLICATION);
  LoadBootOptions(post_);
  engine::Languages& languages = post_.engine().hii().languages;
  languages.BuildLanguageList();
  engine::PatchBuildYearStrings(languages);
  post_.status = PostStatus::PostDone;

  const ScopeExit end_flow([this] { ClearBootFlow(post_); });
  if (!FollowFlowAndWait()) return EFI_UNSUPPORTED;
  for (bool setup = post_.enter_setup_requested;; setup = true) {
    if (setup) {
      const bool menu = post_.status == PostStatus::BootMenu;
      result_ = EnterSetup(post_).value_or(result_);
      // Without setup, the order is tried once and then a key is waited for: never a loop that
      // reads none. The text boot menu has tried the order already.
      if (!post_.setup_host().CanShowGraphicalSetup()) {
        order_tried_ = order_tried_ || menu;
        if (order_tried_ || post_.setup_only_mode) WaitForAKey();
        if (post_.enter_setup_requested) continue;
      }
    }
    if (!post_.setup_only_mode && BootPass() == Next::BackToFirmware) return result_;
  }
}

void MainFlow::TakeOverFromPostScreen() {
  if (uefi::ReadVariableAs<uint8_t>(kEnterKivUpdate).ValueOr(0) == 1) {
    post_.boot_flow = BootFlow::FirmwareUpdate;
  }
  CallHook(HookId::HookPostMainStart);
  if (!post_.screen().started) StartPostScreen(post_);
  // Other drivers may have rewritten variables, BootOrder among them, since the driver started.
  post_.cache().Load();
  StopPostTimer(post_);
  if (!post_.enter_setup_requested && ReadBootFlowVariable() == BootFlow::NoSetup) {
    GiveWaitingKeyASecond(post_.hardware());
  }
}

// A flow that another driver asked for wins over the hot keys, except that a key ends the boot
// without setup: false then, for the firmware has to start its devices and call again.
bool MainFlow::ReconcileWithFlowVariable() {
  if (!post_.HasPendingRequest()) return true;
  const BootFlow stored = ReadBootFlowVariable();
  if (stored == BootFlow::Normal) {
    WriteBootFlowVariable(post_.boot_flow);
    return true;
  }
  if (stored == BootFlow::NoSetup && (!in_no_setup_flow() || post_.enter_setup_requested)) {
    return false;
  }
  post_.boot_flow = BootFlow::Normal;
  return true;
}

// False when the boot without setup cannot go ahead.
bool MainFlow::FollowFlowAndWait() {
  BootTimeout timeout = ReadBootTimeout(post_.cache());
  engine::CallPollPostKeysHook();
  if (!ReconcileWithFlowVariable()) return false;
  RunPlatformPostCheck(post_);

  const FlowOutcome outcome = ProcessBootFlow(post_);
  result_ = outcome.status;
  if (outcome.verdict == FlowVerdict::SkipWait) timeout = 0;
  if (outcome.verdict == FlowVerdict::SetupOnly) {
    post_.setup_only_mode = true;
    timeout = std::nullopt;
  }
  if (!in_no_setup_flow()) {
    post_.boot_flow = BootFlow::Normal;
  } else if (post_.access_level == AccessLevel::None && GetInstalledPasswords(post_.cache()).user) {
    return false;
  }

  WaitForBootTimeout(post_, timeout);
  if (!post_.setup_only_mode && post_.boot_flow != BootFlow::Normal) {
    WriteBootFlowVariable(post_.boot_flow);
    ProcessBootFlow(post_);
  }
  return true;
}

MainFlow::Next MainFlow::BootPass() {
  const Bytes record = post_.cache().ReadVariableByIndex(engine::kVarIndexEngineSetup);
  if (record.size() < sizeof(EngineSetupRecord)) {
    result_ = engine::ReinitializeVariables(post_.engine());
    engine::SetupEngineCleanup(post_.engine());
    post_.text_screen().ForgetConsoleContent();
  }
  post_.status = PostStatus::Booting;
  CallHook(HookId::HookBeforeBoot);
  order_tried_ = true;

  if (const std::optional<uint16_t> next = ReadBootNext()) {
    // That boot has loaded only the first option of BootOrder; the firmware's own boot sequence,
    // which it returns to, is left the one-time choice.
    if (in_no_setup_flow()) return Next::BackToFirmware;
    // Deleted before it is used, so that an option that hangs the machine does so only once.
    uefi::DeleteVariable(kBootNext);
    result_ = BootOptionByNumber(post_, *next);
  }
  const OptionOrder candidates = ReadBootCandidates(post_.boot_options());
  if (candidates.empty() && PromptUntilSetupIsRequested()) return Next::Setup;
  return TryCandidates(candidates);
}

MainFlow::Next MainFlow::TryCandidates(std::span<const uint16_t> candidates) {
  for (size_t i = 0; i < candidates.size();) {
    const std::span<const uint16_t> rest = candidates.subspan(i++);
    if (!CanBoot(post_.boot_options(), rest.front())) continue;
    result_ = BootOptionByNumber(post_, rest.front(), rest);
    if (!std::exchange(attempted_, true)) {
      uefi::BroadcastProtocolGuid(boot_signal::kFirstAttemptReturned);
      if (in_no_setup_flow()) return Next::BackToFirmware;
    }
    if (i == candidates.size() && ProcessBootFlowOnBootFailure(post_) == FailureAction::Retry) {
      engine::CallPollPostKeysHook();
      if (post_.enter_setup_requested) return Next::Setup;
      i = 0;
    }
  }
  // A user will not get into setup, so the legacy BIOS may try what it knows.
  if (post_.access_level == AccessLevel::User) {
    if (const auto bios = LocateLegacyBios()) (*bios)->LegacyBoot(*bios, nullptr, 0, nullptr);
  }
  return Next::Setup;
}

// False when the flow does not, or no longer, ask for a retry.
bool MainFlow::PromptUntilSetupIsRequested() {
  if (ProcessBootFlowOnBootFailure(post_) != FailureAction::Retry) return false;
  while (true) {
    PrintNoOptionToBoot();
    WaitForConsoleKey();
    engine::CallPollPostKeysHook();
    // The hot keys are not read while setup is already asked for; the key is the prompt's all the
    // same, and setup drops only what was typed ahead.
    TakeConsoleKeys();
    if (post_.enter_setup_requested) return true;
    const FailureAction action = ProcessBootFlowOnBootFailure(post_);
    post_.boot_flow = BootFlow::Normal;
    if (action != FailureAction::Retry) return false;
  }
}

// A hot key is taken as at the end of the boot wait: F8 opens the boot menu, a key bound to an
// option boots it, and Del or F2 asks for setup.
void MainFlow::WaitForAKey() {
  order_tried_ = false;
  // The flow of an earlier key is over; the hot keys are read only while none is pending.
  if (in_no_setup_flow()) return WaitForConsoleKey();
  post_.boot_flow = BootFlow::Normal;
  ClearToTextScreen(post_);
  PrintNoOptionToBoot();
  WaitForConsoleKey();
  engine::CallPollPostKeysHook();
  TakeConsoleKeys();
  if (post_.boot_flow == BootFlow::Normal) return;
  WriteBootFlowVariable(post_.boot_flow);
  ProcessBootFlow(post_);
  post_.boot_flow = BootFlow::Normal;
}

}  // namespace

EFI_STATUS PostBootMain(Post& post) {
  if (post.boot_main_running) return EnterSetup(post).value_or(EFI_UNSUPPORTED);
  const ScopedValue running(post.boot_main_running, true);
  return MainFlow(post).Run();
}

EFI_STATUS RunSetupSession(Post& post) {
  const ScopedValue active(post.gui_session_active, true);
  const EFI_STATUS status = post.setup_host().EnterGraphicalSetup(post);
  post.boot_options().RestoreRemoved();  // What was not saved is discarded.
  post.text_screen().ForgetConsoleContent();
  return status;
}

void RunSetupEntryHooks(Post& post) {
  if (std::exchange(post.setup_entry_hooks_ran, true)) return;
  uefi::BroadcastProtocolGuid(boot_signal::kSetupEntry);
  CallHook(HookId::HookEnterSetup);
  // The password prompt may have changed the mode.
  if (post.status == PostStatus::Setup || post.status == PostStatus::GraphicalSession) {
    post.setup_host().SetGopMode1024();
  }
  uefi::BroadcastProtocolGuid(boot_signal::kSetupEntry);
  uefi::ReportStatus(EFI_PROGRESS_CODE, kCodeSetupEntered);
}

}  // namespace vorq::post
