// Drawing into the live text screen. Nothing here marks rows dirty or reaches the console, and
// whatever falls outside the grid is dropped.
#pragma once

#include "base/text.h"
#include "post/screen/cells.h"

namespace vorq::post {

struct TextScreen;

enum class TextAlignment : uint8_t { Centre = 0, Left = 1, Right = 2 };

// A text longer than its row goes on in the next. "ESC[1;37;40m" changes intensity, foreground
// and background of the characters behind it.
void PrintTextAt(TextScreen& screen, CellPosition at, StringView text, TextAttribute attribute);
// Aligns between column `left` and the column before `right`.
void PrintTextAligned(TextScreen& screen, int left, int right, int row, TextAlignment alignment,
                      StringView text, TextAttribute attribute);
// Wraps to the area's width and prints as many lines as it has rows. Two line ends count as one.
void PrintTextWrapped(TextScreen& screen, CellRect area, StringView text, TextAttribute attribute);

// Never fills the grid's last column or last row.
void FillTextRectangle(TextScreen& screen, CellRect area, TextAttribute attribute);
void DrawTextBoxBorder(TextScreen& screen, CellRect area);
// A line across a framed box that joins the frame's left side and, when closed, its right side.
void DrawTextBoxDivider(TextScreen& screen, CellPosition at, int width, bool closed = true);

struct WindowStyle {
  bool border = true;
  bool shadow = false;
};
void DrawTextWindow(TextScreen& screen, CellRect area, TextAttribute attribute, WindowStyle style);

}  // namespace vorq::post
