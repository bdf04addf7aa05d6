#pragma once

#include <optional>

#include "gui/widgets/control.h"
#include "gui/widgets/number_range.h"

namespace vorq::gui {

// Edits a number (NumberDescriptor), a string or a password (TextDescriptor). The descriptor and
// the value type must be set before the value, and nothing can be typed without a value.
//
// It reports EditBegin, with a parameter, before a change, and Activate with the number or the text
// for Enter. A password box instead reports each key under the number of its KeyAction, with
// ItemReport::character, and keeps only a mask character for each: the item gathers the text, and
// the value need only have the password's length. On Enter it moves the focus down.
//
// With AttrTag::AutoCommit the first character replaces the text, and the box commits by itself
// when it is left, and on Plus and Minus until typing begins; then they are characters.
class CEditBox final : public CControl {
 public:
  explicit CEditBox(CView& parent);

  CTextElement& GetLabel() const { return text_; }
  CView* GetContent() override;
  void ApplyAttributes(AttrList attributes) override;
  void SetValue(Value value) override;
  void RefreshLook() override;

  void OnReleaseOutside(const PointerEvent& event) override;
  void OnClick(const PointerEvent& event) override;
  bool OnKeyEvent(const KeyEvent& event) override;
  void OnFocusLost() override;

 private:
  bool IsPassword() const { return GetValueType() == ValueType::Password; }
  bool IsString() const { return GetValueType() == ValueType::String; }
  std::optional<NumberRange> GetRange() const;
  NumberFormat GetFormat() const;
  size_t MaxLength() const;
  bool HasRoom() const { return entry_ && entry_->size() < MaxLength(); }

  bool Edit(const KeyEvent& event);
  bool TypeKey(const KeyEvent& event);
  bool TypeCharacter(const KeyEvent& event);
  bool TypeSpace();
  bool Erase(const KeyEvent& event);
  bool OnPlusOrMinus(const KeyEvent& event);
  void Step(bool up);
  void ReportEditBegin();
  char16_t OfferPasswordKey(const KeyEvent& event);

  bool Commit();
  void CommitString();
  void CommitValue(const NumberRange& range);
  void CommitIfAutomatic();

  void ShowCommitted(String text);
  void RestoreEntry();
  void ShowEntry();

  CTextElement& text_;
  String committed_;             // What the box goes back to.
  std::optional<String> entry_;  // What is being typed; of a password, its mask.
  bool auto_commit_ = false;
  bool edited_ = false;
};

}  // namespace vorq::gui
