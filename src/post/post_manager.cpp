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
      .PostBootMain = WithPost<PostBootMain>,
      .DisplayPostMessage = WithPost<DisplayPostMessage>,
      .DisplayPostMessageEx = WithPost<DisplayPostMessageEx>,
      .DisplayTextAt = WithPost<DisplayTextAt>,
      .ShowPostMessageBox = WithPost<ShowPostMessageBox>,
      .SwitchToPostScreen = WithPost<SwitchToPostScreen>,
      .SetPostCursor = WithPost<SetPostCursor>,
      .GetPostCursor = WithPost<GetPostCursor>,
      .StartPostProgressBar = WithPost<StartPostProgressBar>,
      .AdvancePostProgressBar = WithPost<AdvancePostProgressBar>,
      .GetPostStatus = WithPost<GetPostStatus>,
      .ShowPostInfoBox = WithPost<ShowPostInfoBox>,
      .SetPostAttribute = WithPost<SetPostAttribute>,
      .ShowPostMenu = WithPost<ShowPostMenu>,
      .ShowPostMessageBoxEx = WithPost<ShowPostMessageBoxEx>,
      .ShowPostProgressBox = WithPost<ShowPostProgressBox>,
      .GetPostAttribute = WithPost<GetPostAttribute>,
      .ShowPostTextEntryBox = WithPost<ShowPostTextEntryBox>,
  };
}

PostServices::PostServices()
    : bgrt_status{WithPost<InvalidateBootLogo>},
      key_status{WithPost<PollPostHotKeys>, WithPost<StopPostTimer>, WithPost<FinishHddSecurity>} {}

void InstallPostKeyStatusProtocol(Post& post) {
  PostServices& services = post.services();
  services.installed_key_status = uefi::InstalledProtocol::Install(services.key_status).ValueOr({});
  post.fast_boot_policy = uefi::FindProtocol<FastBootPolicy>();
}

}  // namespace vorq::post
