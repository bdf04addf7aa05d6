#pragma once

#include <optional>
#include <vector>

#include "contracts/key_code_input.h"
#include "contracts/post_manager.h"
#include "post/screen/text_screen.h"
#include "post/text/tui_popup.h"
#include "post/text/tui_static_text.h"

namespace vorq::post {

class Post;

// Bits 0-3 of a box type. Any other value shows one "Ok" button.
enum class ButtonLayout : uint8_t {
  None = 0,
  Ok = 1,
  OkCancel = 2,
  YesNo = 3,
  Custom = 4,
  Progress = 5,
};

ButtonLayout LayoutOf(PostBoxType type);

struct MessageBoxContent {
  StringView title;
  StringView message;
  StringView legend;  // Shown on the bottom border of a box without buttons.
  PostBoxType type = PostBoxType::NoButtons;  // Bits 4-7 align the message.
  uint8_t style = 0;                          // Picks the colours.
  std::span<const uint16_t> label_ids;        // The buttons of the custom layout.
};

// A popup with a wrapped message above a row of buttons or a progress bar. During the graphical
// setup it puts back what it covered; at other times it stays until something draws over it.
class TuiMessageBox : public TuiPopup {
 public:
  TuiMessageBox(Post& post, const MessageBoxContent& content);
  ~TuiMessageBox() override;

  void Draw() override;
  // The answer, once the key gives one: the button's index, or 1 for Escape.
  std::optional<uint8_t> HandleKey(const KeyCodeRecord& key);

  // The box keeps its size.
  void SetMessage(StringView message) { body_.SetText(message); }
  void SetPercent(uint64_t percent);

 private:
  int ChooseWidth(StringView message) const;
  int LabelColumn(int index, int box_width) const;
  bool LabelsFit(int box_width) const;
  void DrawButtons() const;
  void DrawProgress() const;
  void PrintCentred(StringView text, int row) const;

  ButtonLayout layout_;
  std::vector<String> labels_;
  int last_choice_;
  int selected_ = 0;
  int percent_ = 0;
  TuiStaticText body_;
  const Post& post_;
  std::optional<TextScreenBuffer> covered_;
};

}  // namespace vorq::post
