#pragma once

#include <optional>

#include "base/text.h"
#include "contracts/key_code_input.h"
#include "post/text/tui_control.h"

namespace vorq::post {

// One line of a text-entry box: "prompt  [text   ]". Its position is that of the opening bracket.
class TuiEditField : public TuiControl {
 public:
  TuiEditField(TextScreen& screen, StringView prompt, StringView text, int max_length, bool masked);
  // The text may be a password, so its memory is wiped.
  ~TuiEditField() override;

  const String& prompt() const { return prompt_; }
  const String& text() const { return text_; }
  int max_length() const { return area().width; }
  // Cut to the field's length.
  void SetText(StringView text) { text_ = text.substr(0, max_length()); }
  // Stars, when masked.
  String ShownText() const;
  void SetHighlighted(bool highlighted) { highlighted_ = highlighted; }
  // Where the next character would appear; nothing when the field is full.
  std::optional<CellPosition> Caret() const;

  void Draw() override;
  // Backspace removes and characters append. A key that the field cannot take fires HookInvalidKey.
  void HandleKey(const KeyCodeRecord& key);

 private:
  bool Takes(char16_t character) const;

  String prompt_;
  String text_;
  bool masked_;
  bool highlighted_ = false;
};

// Also what lies beyond the text's present end.
void WipeText(String& text);

constexpr bool IsPrintable(char16_t character) { return character >= u' '; }

}  // namespace vorq::post
