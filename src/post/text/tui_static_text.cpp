#include "post/text/tui_static_text.h"

#include "post/screen/text_layout.h"
#include "post/screen/text_screen.h"

namespace vorq::post {

int TuiStaticText::GetControlHeight(int width) const {
  return static_cast<int>(WrapTextToWidth(text_, width).size());
}

void TuiStaticText::Draw() {
  FillTextRectangle(area(), colours());
  int row = area().row;
  for (const String& line : WrapTextToWidth(text_, area().width)) {
    if (row > area().last_row()) break;
    PrintTextAligned(area().column, area().column + area().width, row++, alignment_, line,
                     colours());
  }
  MarkRowsDirty(area().row, area().last_row());
}

}  // namespace vorq::post
