#pragma once

#include <optional>

#include "gui/widgets/control.h"

namespace vorq::gui {

class CListBox;
class CPushButton;

// Shows the chosen option, and drops down a list of all. A choice is reported as Activate with the
// option's index, and shows when it comes back as the value. The pictures among the attributes are
// those of the button at the right end.
class CComboBox final : public CControl {
 public:
  explicit CComboBox(CView& parent);
  ~CComboBox() override;

  CTextElement& GetLabel() const { return value_label_; }
  CPushButton& GetDropButton() const { return drop_button_; }
  CListBox& GetPopup() const { return popup_; }
  bool IsOpen() const { return is_open_; }
  void Open();
  // Nothing when it is not open.
  void Close();

  CView* GetContent() override;
  void ApplyAttributes(AttrList attributes) override;
  void SetDisplayFormat(DisplayFormat format) override;
  void SetDescriptor(Descriptor descriptor) override;
  void SetValueType(ValueType type) override;
  void SetValue(Value value) override;
  void SetState(WidgetState state) override;
  void RefreshLook() override;

  void OnReleaseOutside(const PointerEvent& event) override;
  void OnClick(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override;
  void OnFocusLost() override;
  // What the button and the list post ends here.
  void OnNotification(NotifyCode /*code*/) override {}

 private:
  void ApplyComboAttribute(const AttrRecord& record);
  void PlaceParts();
  void ShowOption(const OptionListDescriptor& list, const String& option);
  void Tint(std::initializer_list<Look> looks, gfx::Color LookStyle::*part, gfx::Color color);
  void DropTint();
  void ShowFrame();
  void ShowPopup(bool shown);
  int PopupY() const;
  void OnButtonReport(const ItemReport& report);
  void OnPopupReport(const ItemReport& report);

  CTextElement& value_label_;
  CPushButton& drop_button_;
  CListBox& popup_;
  std::optional<LookTable> untinted_looks_;  // While an option's prefix has changed the colours.
  bool is_open_ = false;
  bool is_styled_ = false;  // It shows a status text, without frame and button.
  bool place_above_ = true;
};

}  // namespace vorq::gui
