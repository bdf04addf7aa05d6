#pragma once

#include "base/text.h"
#include "gui/core/view_handler.h"

namespace vorq::gui {

class CTextElement;

// The session's one help-text box: black on white, as tall as its text. It starts out hidden;
// whoever shows it places it.
class CHintBox final : public CViewHandler {
 public:
  explicit CHintBox(CView& parent);

  CTextElement& GetLabel() const { return label_; }
  void SetText(StringView text);
  // Out of sight, and behind everything, until it is shown again.
  void Hide();

  void OnMovedX() override;
  void OnMovedY() override;
  void OnWidthChanged() override;

 private:
  CTextElement& label_;
};

}  // namespace vorq::gui
