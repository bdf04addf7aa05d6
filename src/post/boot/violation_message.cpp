#include "post/boot/violation_message.h"

#include "engine/hii_strings.h"
#include "post/post.h"
#include "post/post_entries.h"
#include "post/screen/bgrt.h"
#include "post/screen/post_display.h"
#include "post/screen/text_screen.h"
#include "strings/boot.h"
#include "strings/post_screen.h"

namespace vorq::post {
namespace {

void ShowViolationBox(Post& post) {
  constexpr uint32_t kWhiteOnRedStyle = 5;
  constexpr uint16_t kLabel = strings::kBoxOk;
  post.display().SetConsoleScreenMode(EfiConsoleControlScreenText);
  post.text_screen().SetConsoleModeForGrid();
  post.text_screen().ResetTextScreen();
  uint8_t button = 0;
  ShowPostMessageBoxEx(post, engine::GetOwnString(strings::kViolationTitle).c_str(),
                       engine::GetOwnString(strings::kViolationMessage).c_str(), nullptr,
                       kWhiteOnRedStyle, PostBoxType::CustomButtons, &kLabel, 1, nullptr, 0,
                       &button, nullptr);
}

}  // namespace

void ShowSecurityViolationMessage(Post& post, EFI_STATUS status) {
  if (status != EFI_SECURITY_VIOLATION && status != EFI_ACCESS_DENIED) return;
  const ScopedValue during_box(post.status, PostStatus::GraphicalSession);
  ShowViolationBox(post);
  post.bgrt().ClearBgrtDisplayedStatus();
}

void ShowSecurityViolationMessageText(Post& post, EFI_STATUS status) {
  if (status == EFI_SECURITY_VIOLATION) ShowViolationBox(post);
}

}  // namespace vorq::post
