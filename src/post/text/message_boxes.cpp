#include "post/text/message_boxes.h"

#include "engine/hii_strings.h"
#include "post/keys/key_map.h"
#include "post/text/tui_action.h"
#include "strings/post_screen.h"
#include "uefi/firmware.h"

namespace vorq::post {
namespace {

void Show(TuiMessageBox& box) {
  box.Draw();
  box.screen().FlushTextScreen();
}

// The string keeps the last text given, in every language.
String RememberedText(uint16_t id, const char16_t* text) {
  if (!text) return engine::GetOwnString(id);
  engine::SetStringAllLanguages(engine::kOwnPackage, id, text);
  return text;
}

}  // namespace

uint8_t ShowTextMessageBox(Post& post, StringView title, StringView message, PostBoxType type) {
  TuiMessageBox box(post, {.title = title, .message = message, .type = type});
  return std::get<uint8_t>(RunMessageBoxLoop(box, {}));
}

MessageBoxOutcome RunMessageBoxLoop(TuiMessageBox& box, MessageBoxEnding ending) {
  TuiActionSource source;
  while (true) {
    Show(box);
    const auto action = source.GetAction();
    const KeyCodeRecord* key = KeyOf(action);
    if (!key) continue;

    const auto matches = [key](const PostKeyResult& wanted) { return KeyMatches(*key, wanted); };
    if (std::any_of(ending.keys.begin(), ending.keys.end(), matches)) return ToKeyResult(*key);
    if (ending.on_any_key) return {};
    if (const auto answer = box.HandleKey(*key)) return *answer;
  }
}

Result<EFI_EVENT> OpenTextBoxes::ShowTextInfoBox(StringView title, StringView message,
                                                 uint32_t timeout_seconds) {
  info_box_timer_ = nullptr;
  info_box_.reset();
  info_box_ = std::make_unique<TuiMessageBox>(post_, MessageBoxContent{title, message});
  Show(*info_box_);
  if (timeout_seconds == 0) return info_box_timer_;

  EFI_BOOT_SERVICES& services = uefi::BootServices();
  EFI_EVENT timer = nullptr;
  TRY(services.CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, CloseInfoBoxOnTimeout, this,
                           &timer));
  ScopeExit close_timer([&] { services.CloseEvent(timer); });
  TRY(services.SetTimer(timer, TimerRelative, uefi::Seconds(timeout_seconds)));
  close_timer.Dismiss();
  return info_box_timer_ = timer;
}

void OpenTextBoxes::CloseInfoBoxOnTimeout(EFI_EVENT timer, void* context) {
  auto& boxes = *static_cast<OpenTextBoxes*>(context);
  if (timer == boxes.info_box_timer_) {
    boxes.info_box_timer_ = nullptr;
    boxes.info_box_.reset();
  }
  uefi::BootServices().CloseEvent(timer);
}

TuiMessageBox* OpenTextBoxes::OpenProgressBox(const char16_t* title, const char16_t* message,
                                              StringView legend) {
  auto box = std::make_unique<TuiMessageBox>(
      post_, MessageBoxContent{.title = RememberedText(strings::kProgressBoxTitle, title),
                               .message = RememberedText(strings::kProgressBoxMessage, message),
                               .legend = legend,
                               .type = static_cast<PostBoxType>(ButtonLayout::Progress)});
  Show(*box);
  return progress_boxes_.emplace_back(std::move(box)).get();
}

TuiMessageBox* OpenTextBoxes::FindProgressBox(const void* handle) const {
  for (const auto& box : progress_boxes_) {
    if (box.get() == handle) return box.get();
  }
  return nullptr;
}

void OpenTextBoxes::CloseProgressBox(const void* handle) {
  std::erase_if(progress_boxes_, [handle](const auto& box) { return box.get() == handle; });
}

std::optional<PostKeyResult> UpdateProgressBox(TuiMessageBox& box, uint64_t percent,
                                               const char16_t* message) {
  box.SetPercent(percent);
  if (message) box.SetMessage(message);
  Show(box);
  const auto key = ReadKeyWithTimeout();
  if (!key) return std::nullopt;
  return ToKeyResult(*key);
}

}  // namespace vorq::post
