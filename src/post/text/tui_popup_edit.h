#pragma once

#include <variant>

#include "engine/forms/records.h"
#include "post/screen/text_screen.h"
#include "post/text/tui_action.h"
#include "post/text/tui_edit_field.h"
#include "post/text/tui_popup.h"

namespace vorq::post {

// A popup that edits the text of one question, under its prompt. It puts back what it covered.
class TuiPopupEdit : public TuiPopup {
 public:
  // The text, valid until the next action, and where the question keeps it.
  struct Entered {
    uint32_t variable_index;
    uint16_t offset;
    size_t width;
    StringView text;
  };
  struct Cancelled {};
  using Outcome = std::variant<std::monostate, Entered, Cancelled>;

  TuiPopupEdit(TextScreen& screen, engine::ControlRecord control, StringView text, bool masked);
  ~TuiPopupEdit() override;

  const String& text() const { return field_.text(); }

  void Draw() override;
  // Escape, or a click outside, undoes what was typed since the last Enter.
  Outcome HandleAction(const TuiAction& action);

 private:
  void Resize();

  const engine::ControlRecord control_;
  TuiEditField field_;
  String backup_;
  TextScreenBuffer covered_ = screen().SaveTextScreen();
};

}  // namespace vorq::post
