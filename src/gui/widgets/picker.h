// The date picker and the time picker.
#pragma once

#include <array>
#include <optional>

#include "gui/widgets/control.h"

namespace vorq::gui {

class CFlowLayout;
class CPushButton;

// Shows an EFI_TIME as a line of text. Enter or a click opens a panel in its place, with three
// fields that step up and down. "Set" reports Activate with the edited record, "Cancel" reports
// Activate without one, and Refresh tells when the panel opens and closes.
class CPicker : public CControl {
 public:
  static constexpr size_t kFieldCount = 3;

  CTextElement& GetLabel() const { return label_; }
  CTextElement& GetField(size_t field) const { return *fields_[field]; }
  bool IsOpen() const { return is_open_; }

  CView* GetContent() override;
  void ApplyAttributes(AttrList attributes) override;
  void SetValue(Value value) override;
  void RefreshLook() override;

  void OnReleaseOutside(const PointerEvent& event) override;
  void OnClick(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& /*event*/) override {}
  void OnPointerLeave(const PointerEvent& /*event*/) override {}
  bool OnKey(KeyAction action) override;
  // While the panel is open, the wheel steps only the field under the pointer, whose column takes
  // in its two step buttons. Elsewhere it does nothing: the form does not scroll the panel away.
  bool OnKeyEvent(const KeyEvent& event) override;

 protected:
  CPicker(CView& parent, gfx::Color label_color);

  // `direction` is 1 or -1.
  virtual void StepField(EFI_TIME& time, size_t field, int direction) const = 0;
  virtual String FormatField(const EFI_TIME& time, size_t field) const = 0;

 private:
  // The kinds of buttons, each with pictures of its own.
  enum class Role : uint8_t { Up, Down, Set, Cancel };
  struct Button {
    Role role;
    size_t field;
    CPushButton* widget;
  };

  void AddButton(Role role, size_t field = 0);
  CPushButton& GetButton(Role role) const;
  void ApplyPickerAttribute(const AttrRecord& record);
  void ApplyButtonPicture(const AttrRecord& record);
  void StyleButton(Role role, StringView text, int text_x);
  void OnButtonReport(Role role, size_t field, ItemAction action);

  void OpenPanel();
  void ClosePanel();
  void ShowPanel(bool shown);
  void FitToPanel();
  bool OnArrow(KeyAction action);
  std::optional<size_t> FieldUnderPointer() const;
  void FocusField(size_t field);
  void Step(size_t field, int direction);
  void ShowFields();
  void Set();
  std::array<CView*, kFieldCount> FieldViews() const;

  CTextElement& label_;
  CView& panel_;
  CFlowLayout& panel_layout_;
  std::array<CTextElement*, kFieldCount> fields_{};
  std::vector<Button> buttons_;
  EFI_TIME edited_{};
  int closed_height_ = 0;
  bool is_open_ = false;
};

// Day, month and year, from 1990 to 2100.
class CDatePicker final : public CPicker {
 public:
  explicit CDatePicker(CView& parent) : CPicker(parent, gfx::kWhite) {}

 private:
  void StepField(EFI_TIME& time, size_t field, int direction) const override;
  String FormatField(const EFI_TIME& time, size_t field) const override;
};

// Hour, minute and second.
class CTimePicker final : public CPicker {
 public:
  explicit CTimePicker(CView& parent) : CPicker(parent, kTextColor) {}

 private:
  void StepField(EFI_TIME& time, size_t field, int direction) const override;
  String FormatField(const EFI_TIME& time, size_t field) const override;
};

}  // namespace vorq::gui
