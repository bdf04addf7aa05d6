// Controls that are nothing but a text.
#pragma once

#include <functional>

#include "gui/widgets/control.h"

namespace vorq::gui {

// Shows its value as text. A click reports LabelClick, also when the view is not focusable.
class CLabel : public CControl {
 public:
  explicit CLabel(CView& parent);

  CTextElement& GetLabel() const { return text_; }
  CView* GetContent() override;
  void ApplyAttributes(AttrList attributes) override;
  // A value that has no text leaves the old one; an empty text clears it.
  void SetValue(Value value) override;
  void RefreshLook() override;

  void OnClick(const PointerEvent& event) override;

 private:
  CTextElement& text_;
  int min_height_ = 0;
};

using CClickAdapter = std::function<void(int parameter)>;

// A label that calls its delegate when it is clicked: a row of a list box.
class CClickLabel : public CLabel {
 public:
  CClickLabel(CView& parent, int width);

  void SetClickDelegate(CClickAdapter delegate, int parameter);
  // Shows the focused look, without a word to the focus manager or the containers.
  void SetHighlighted(bool highlighted);

  CView* GetContent() override { return nullptr; }
  void Activate() override;
  void ApplyAttributes(AttrList attributes) override;

  void OnClick(const PointerEvent& /*event*/) override { Activate(); }
  void OnFocusGained() override { SetHighlighted(true); }

 private:
  CClickAdapter delegate_;
  int delegate_parameter_ = 0;
};

// A label as wide as its parent that takes the focus. A click or Enter reports Activate.
class CLinkLabel final : public CClickLabel {
 public:
  explicit CLinkLabel(CView& parent);

  bool OnKey(KeyAction action) override;
  void OnFocusGained() override { CLabel::OnFocusGained(); }
};

}  // namespace vorq::gui
