// The message, information and progress boxes on the text screen.
#pragma once

#include <memory>
#include <variant>
#include <vector>

#include "post/text/tui_message_box.h"

namespace vorq::post {

// Waits for a button or Escape and returns the answer.
uint8_t ShowTextMessageBox(Post& post, StringView title, StringView message, PostBoxType type);

// A button's index, a key of the caller's list, or nothing for "any key".
using MessageBoxOutcome = std::variant<std::monostate, uint8_t, PostKeyResult>;

struct MessageBoxEnding {
  std::span<const PostKeyResult> keys;
  bool on_any_key = false;
};

MessageBoxOutcome RunMessageBoxLoop(TuiMessageBox& box, MessageBoxEnding ending);

// The boxes that stay open after the call that showed them.
class OpenTextBoxes {
 public:
  explicit OpenTextBoxes(Post& post) : post_(post) {}

  // Replaces the information box shown before. With a timeout the result is the timer that closes
  // the box and then itself; without one it is null.
  Result<EFI_EVENT> ShowTextInfoBox(StringView title, StringView message, uint32_t timeout_seconds);

  // A missing title or message is that of the progress box before.
  TuiMessageBox* OpenProgressBox(const char16_t* title, const char16_t* message, StringView legend);
  // Null unless the handle is that of an open progress box.
  TuiMessageBox* FindProgressBox(const void* handle) const;
  void CloseProgressBox(const void* handle);

 private:
  static void CloseInfoBoxOnTimeout(EFI_EVENT timer, void* context);

  Post& post_;
  std::unique_ptr<TuiMessageBox> info_box_;
  EFI_EVENT info_box_timer_ = nullptr;  // Not owned: its holder may cancel and close it.
  std::vector<std::unique_ptr<TuiMessageBox>> progress_boxes_;
};

// Redraws the box, then waits briefly and returns the key pressed meanwhile, if any.
std::optional<PostKeyResult> UpdateProgressBox(TuiMessageBox& box, uint64_t percent,
                                               const char16_t* message);

}  // namespace vorq::post
