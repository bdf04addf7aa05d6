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

PostStatus GetPostStatus(Post& post) { return post.status; }

EFI_STATUS InvalidateBootLogo(Post& post) {
  post.bgrt().ClearBgrtDisplayedStatus();
  return EFI_SUCCESS;
}

EFI_STATUS PollPostHotKeys(Post& post, bool* setup_requested, BootFlow* flow) {
  if (setup_requested == nullptr || flow == nullptr) return EFI_INVALID_PARAMETER;
  engine::CallPollPostKeysHook();
  *setup_requested = post.enter_setup_requested;
  *flow = post.boot_flow;
  return post.HasPendingRequest() ? EFI_SUCCESS : EFI_NOT_READY;
}

}  // namespace

PostManagerProtocol MakePostManagerTable() {
  return {
      .PostBootMain = kPostEntry<PostBootMain>,
      .DisplayPostMessage = kPostEntry<DisplayPostMessage>,
      .DisplayPostMessageEx = kPostEntry<DisplayPostMessageEx>,
      .DisplayTextAt = kPostEntry<DisplayTextAt>,
      .ShowPostMessageBox = kPostEntry<ShowPostMessageBox>,
      .SwitchToPostScreen = kPostEntry<SwitchToPostScreen>,
      .SetPostCursor = kPostEntry<SetPostCursor>,
      .GetPostCursor = kPostEntry<GetPostCursor>,
      .StartPostProgressBar = kPostEntry<StartPostProgressBar>,
      .AdvancePostProgressBar = kPostEntry<AdvancePostProgressBar>,
      .GetPostStatus = kPostEntry<GetPostStatus>,
      .ShowPostInfoBox = kPostEntry<ShowPostInfoBox>,
      .SetPostAttribute = kPostEntry<SetPostAttribute>,
      .ShowPostMenu = kPostEntry<ShowPostMenu>,
      .ShowPostMessageBoxEx = kPostEntry<ShowPostMessageBoxEx>,
      .ShowPostProgressBox = kPostEntry<ShowPostProgressBox>,
      .GetPostAttribute = kPostEntry<GetPostAttribute>,
      .ShowPostTextEntryBox = kPostEntry<ShowPostTextEntryBox>,
  };
}

PostServices::PostServices()
    : bgrt_status{kPostEntry<InvalidateBootLogo>},
      key_status{kPostEntry<PollPostHotKeys>, kPostEntry<StopPostTimer>,
                 kPostEntry<FinishHddSecurity>} {}

void InstallPostKeyStatusProtocol(Post& post) {
  PostServices& services = post.services();
  services.installed_key_status = uefi::InstalledProtocol::Install(services.key_status).ValueOr({});
  post.fast_boot_policy = uefi::FindProtocol<FastBootPolicy>();
}

}  // namespace vorq::post
