#pragma once

#include "base/text.h"
#include "post/screen/text_drawing.h"
#include "post/text/tui_control.h"

namespace vorq::post {

// Text wrapped to the control's width. Lines beyond its height are not shown.
class TuiStaticText : public TuiControl {
 public:
  TuiStaticText(StringView text, TextAlignment alignment, TextAttribute colours)
      : TuiControl(colours), text_(text), alignment_(alignment) {}

  void SetText(StringView text) { text_ = text; }
  // The rows that the whole text needs at a width.
  int GetControlHeight(int width) const;

  void Draw() override;

 private:
  String text_;
  TextAlignment alignment_;
};

}  // namespace vorq::post
