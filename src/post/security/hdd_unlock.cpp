#include "post/security/hdd_unlock.h"

#include <algorithm>

#include "base/secret_in_hand.h"
#include "engine/hii_font.h"
#include "engine/hooks.h"
#include "post/boot/status_codes.h"
#include "post/keys/console_input.h"
#include "post/post.h"
#include "post/screen/post_screen.h"
#include "post/screen/text_screen.h"
#include "post/security/hdd_security.h"
#include "post/security/password_box.h"
#include "strings/boot.h"
#include "strings/drives.h"
#include "uefi/firmware.h"
#include "uefi/protocol.h"
#include "uefi/status_code.h"

namespace vorq::post {
namespace {

// A drive takes five wrong passwords, and then none until it has been switched off.
constexpr int kUserTries = 3;
constexpr int kAllTries = 5;

int WidthFor(StringId text) {
  const size_t cells = engine::GetStringDisplayWidth(engine::kOwnPackage, text);
  return static_cast<int>(std::max(cells, kLongestHddPassword));
}

// The dialogue for one drive: its user password, and then its master password.
class HddPrompt {
 public:
  HddPrompt(Post& post, HddSecurityDeviceRecord& record) : post_(post), record_(record) {}

  void Run() {
    DrawBox(strings::kMasterPasswordHint);
    Outcome outcome = Ask(HddPasswordKind::User, kUserTries);
    if (outcome == Outcome::Refused) Tell(strings::kInvalidPassword);
    if ((outcome == Outcome::Refused || outcome == Outcome::Escaped) && MasterIsUsable()) {
      post_.text_screen().ResetTextScreen();
      DrawBox(strings::kEnterMasterPassword);
      outcome = Ask(HddPasswordKind::Master, kAllTries);
    }
    if (outcome == Outcome::Expired) {
      DrawBox(strings::kPowerCycleToUnlock);
      Tell(strings::kPowerCycleToUnlock);
    } else if (outcome != Outcome::Unlocked) {
      Tell(strings::kDriveStaysLocked);
      uefi::ReportStatus(uefi::kMajorErrorCode, kCodeDriveLocked);
    }
  }

 private:
  enum class Outcome : uint8_t { Unlocked, Refused, Escaped, Expired };

  void DrawBox(StringId widest_text) {
    width_ = WidthFor(widest_text);
    input_ = DrawPasswordBox(post_, record_.name_id, width_);
  }

  void Label(StringId text, int rows_below_input) const {
    ShowPasswordBoxMessage(post_, width_, text, {input_.column, input_.row + rows_below_input},
                           MessageEnd::Stays);
  }

  void Tell(StringId text) const {
    ShowPasswordBoxMessage(post_, width_, text, input_, MessageEnd::ErasedAtEnter);
  }

  bool MasterIsUsable() const {
    return (ReadHddPasswordFlags(record_).ValueOr(0) & HddSecurityProtocol::kMasterUsable) != 0;
  }

  // Until `limit` wrong passwords of either kind have been typed. The caller tells of the last.
  Outcome Ask(HddPasswordKind kind, int limit) {
    const bool is_user = kind == HddPasswordKind::User;
    std::array<char16_t, kLongestHddPassword + 1> typed = {};
    const ScopeExit wipe([&typed] { Wipe(MutableElementBytes(typed)); });
    while ((ReadHddStatus(record_).ValueOr(0) & HddSecurityProtocol::kCountExpired) == 0) {
      Label(is_user ? strings::kEnterUserPassword : strings::kEnterMasterPassword, -1);
      if (is_user) Label(strings::kMasterPasswordHint, 1);
      if (Failed(ReadPasswordText(post_, typed, input_))) return Outcome::Escaped;
      if (Succeeded(UnlockHddWithPassword(FieldText(typed), record_, kind)))
        return Outcome::Unlocked;
      if (++wrong_tries_ == limit) return Outcome::Refused;
      Tell(strings::kInvalidPassword);
    }
    return Outcome::Expired;
  }

  Post& post_;
  HddSecurityDeviceRecord& record_;
  int width_ = 0;
  CellPosition input_;
  int wrong_tries_ = 0;
};

void PromptHddPassword(Post& post, HddSecurityDeviceRecord& record) {
  const SecretInHand in_hand;
  engine::CallPollPostKeysHook();
  ResetConsoleInput();
  uefi::BroadcastProtocolGuid(kHddPromptStartsSignal);
  // The POST messages come back from this buffer when the screen is restored.
  const TextScreenBuffer covered = post.text_screen().SaveTextScreen();
  HddPrompt(post, record).Run();
  uefi::BroadcastProtocolGuid(kHddPromptEndedSignal);
  post.text_screen().ClearConsole(kWhiteOnBlack);
  post.text_screen().live = covered;
}

bool NeedsPrompt(const HddSecurityDeviceRecord& record) {
  return record.locked && !record.prompted;
}

void PublishDriveCount(uint16_t count) {
  const HddSecuritySetupRecord record = {.drive_count = count};
  uefi::WriteVariable(HddSecuritySetupRecord::kKey, uefi::kVolatile, BytesOf(record));
}

// These marks belong to the controllers from now on, and so are never taken off.
void AnnounceVerified(std::span<EFI_HANDLE> controllers) {
  EFI_BOOT_SERVICES& services = uefi::BootServices();
  for (EFI_HANDLE& controller : controllers) {
    services.InstallProtocolInterface(&controller, &kHddControllerVerifiedGuid,
                                      EFI_NATIVE_INTERFACE, nullptr);
  }
  const std::vector<EFI_HANDLE> earlier = uefi::LocateHandles(kHddPasswordsVerifiedGuid);
  if (earlier.empty()) {
    EFI_HANDLE handle = nullptr;
    services.InstallProtocolInterface(&handle, &kHddPasswordsVerifiedGuid, EFI_NATIVE_INTERFACE,
                                      nullptr);
  } else {
    services.ReinstallProtocolInterface(earlier.front(), &kHddPasswordsVerifiedGuid, nullptr,
                                        nullptr);
  }
}

// The controllers that have not had their answer yet.
std::vector<EFI_HANDLE> ListNewControllers() {
  std::vector<EFI_HANDLE> controllers = uefi::LocateHandles(kHddSecurityReadyGuid);
  std::erase_if(controllers, [](EFI_HANDLE controller) {
    return static_cast<bool>(uefi::HandleProtocol(controller, kHddControllerVerifiedGuid));
  });
  return controllers;
}

void OnHddSecurityInterface(Post& post) {
  if (!uefi::ReadVariable(HddSecuritySetupRecord::kKey)) PublishDriveCount(0);
  std::vector<EFI_HANDLE> controllers = ListNewControllers();
  if (controllers.empty()) return;

  HddSecurity& security = post.hdd_security();
  const uint16_t count = security.EnumerateHddSecurityDevices();
  if (std::ranges::any_of(security.records, NeedsPrompt)) {
    UnlockHddsAtPost(post);
  } else {
    PublishDriveCount(count);
  }
  // A drive that has just been unlocked shows its partitions only now.
  for (const HddSecurityDeviceRecord& record : security.records) {
    uefi::BootServices().ConnectController(record.handle, nullptr, nullptr, true);
  }
  AnnounceVerified(controllers);
}

}  // namespace

bool RegisterHddSecurityNotify(Post& post) {
  uefi::ProtocolWatch& watch = post.hdd_security().ready_controllers;
  const auto notify = [&post] { OnHddSecurityInterface(post); };
  watch = uefi::ProtocolWatch::Create(kHddSecurityReadyGuid, notify).ValueOr({});
  watch.Signal();
  return false;
}

void UnlockHddsAtPost(Post& post) {
  HddSecurity& security = post.hdd_security();
  const std::optional<gfx::Bitmap> screen = SaveGraphicsScreen(post);
  const uint16_t count = security.EnumerateHddSecurityDevices();
  for (HddSecurityDeviceRecord& record : security.records) {
    if (security.frozen || !NeedsPrompt(record)) continue;
    record.prompted = true;
    PromptHddPassword(post, record);
  }
  PublishDriveCount(count);
  RestoreGraphicsScreen(post, screen);
}

}  // namespace vorq::post
