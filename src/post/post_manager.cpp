#include "post/post_manager.h"

#include "engine/hooks.h"
#include "post/boot/main_flow.h"
#include "post/keys/hot_keys.h"
#include "post/post.h"
#include "post/post_entries.h"
#include "post/screen/bgrt.h"
#include "post/screen/post_screen.h"
#include "post/security/hdd_security.h"

namespace vorq::post {
namespace {

PostStatus GetPostStatus() { return Post::Get().status; }

EFI_STATUS InvalidateBootLogo() {
  ClearBgrtDisplayedStatus();
  return EFI_SUCCESS;
}

EFI_STATUS PollPostHotKeys(bool* setup_requested, BootFlow* flow) {
  if (setup_requested == nullptr || flow == nullptr) return EFI_INVALID_PARAMETER;
  engine::CallPollPostKeysHook();
  *setup_requested = Post::Get().enter_setup_requested;
  *flow = Post::Get().boot_flow;
  return HasPendingRequest() ? EFI_SUCCESS : EFI_NOT_READY;
}

}  // namespace

PostManagerProtocol MakePostManagerTable() {
  return {
      .PostBootMain = PostBootMain,
      .DisplayPostMessage = DisplayPostMessage,
      .DisplayPostMessageEx = DisplayPostMessageEx,
      .DisplayTextAt = DisplayTextAt,
      .ShowPostMessageBox = ShowPostMessageBox,
      .SwitchToPostScreen = SwitchToPostScreen,
      .SetPostCursor = SetPostCursor,
      .GetPostCursor = GetPostCursor,
      .StartPostProgressBar = StartPostProgressBar,
      .AdvancePostProgressBar = AdvancePostProgressBar,
      .GetPostStatus = GetPostStatus,
      .ShowPostInfoBox = ShowPostInfoBox,
      .SetPostAttribute = SetPostAttribute,
      .ShowPostMenu = ShowPostMenu,
      .ShowPostMessageBoxEx = ShowPostMessageBoxEx,
      .ShowPostProgressBox = ShowPostProgressBox,
      .GetPostAttribute = GetPostAttribute,
      .ShowPostTextEntryBox = ShowPostTextEntryBox,
  };
}

PostServices::PostServices()
    : bgrt_status{InvalidateBootLogo},
      key_status{PollPostHotKeys, StopPostTimer, FinishHddSecurity} {}

void InstallPostKeyStatusProtocol() {
  PostServices& services = PostServices::Get();
  services.installed_key_status = uefi::InstalledProtocol::Install(services.key_status).ValueOr({});
  Post::Get().fast_boot_policy = uefi::FindProtocol<FastBootPolicy>();
}

}  // namespace vorq::post
