// What the controls have in common.
#pragma once

#include <vector>

#include "gui/widgets/widget.h"

namespace vorq::gui {

class CTextElement;

// A widget whose look follows its state, the pointer and the focus by itself.
class CControl : public CWidget {
 public:
  void SetState(WidgetState state) override;
  // A dimmed button or switch looks disabled, but works.
  void SetDimmed(bool dimmed) { dimmed_ = dimmed; }

  void OnPointerEnter(const PointerEvent& event) override { BeginHover(event); }
  void OnPointerLeave(const PointerEvent& event) override { EndHover(event); }
  void OnFocusGained() override;
  void OnFocusLost() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  // In design pixels.
  static constexpr int kTextSize = 20;
  // A text's width until the control is given one.
  static constexpr int kInitialTextWidth = 300;
  static constexpr gfx::Color kTextColor = 0xFF404040;

  using CWidget::CWidget;

  // Both answer whether the event counted: only a control in the normal state takes notice.
  bool BeginHover(const PointerEvent& event);
  bool EndHover(const PointerEvent& event);

  Look GetDimmableLook() const { return dimmed_ ? Look::Disabled : GetLook(); }
  // For controls that have no look for being selected.
  Look GetUnselectedLook() const { return GetLook() == Look::Selected ? Look::Normal : GetLook(); }
  // A colour of 0 leaves the present one.
  static void UpdateForeground(CView& view, gfx::Color color);
  static void UpdateBackground(CView& view, gfx::Color color);
  // The same for the control's own view, except that the normal look may be transparent.
  void ShowBackground(Look look);
  // Without a normal background among the attributes, the view's present one becomes it.
  void AdoptBackground();
  void ShowDecoration(gfx::Color outline, gfx::Color body);

  // A view in the content view that takes its size, along each axis that it does not fit itself.
  CView& AddLayer();
  void Stretch(CView& view) { stretched_.push_back(&view); }
  // `size` is in design pixels.
  static CTextElement& AddText(CView& parent, int size = kTextSize, gfx::Color color = kTextColor);
  // Gives the text the font and the size that the attributes name, if they do.
  void ApplyFont(CTextElement& text) const;
  // Along each axis on which the text fits itself, the control takes its size, or none at all
  // without a text.
  void FitTo(const CTextElement& text, int least_height = 0);

 private:
  std::vector<CView*> stretched_;
  bool dimmed_ = false;
};

// Makes a control a button: a click or Enter activates it while it is in the normal state.
template <typename Control>
class Clickable : public Control {
 public:
  void OnClick(const PointerEvent& /*event*/) override {
    if (this->IsInteractive()) this->Activate();
  }

  bool OnKey(KeyAction action) override {
    if (action != KeyAction::Enter) return Control::OnKey(action);
    if (this->IsInteractive()) this->Activate();
    return true;
  }

 protected:
  explicit Clickable(CView& parent) : Control(parent) {}
};

// The parameters of the focus and hover reports.
inline constexpr uint64_t kFocusGained = 1;
inline constexpr uint64_t kFocusLost = 0;
inline constexpr uint64_t kPointerEntered = 0;
inline constexpr uint64_t kPointerLeft = 1;

}  // namespace vorq::gui
