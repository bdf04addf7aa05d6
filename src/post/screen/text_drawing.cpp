#include "post/screen/text_drawing.h"

#include <array>

#include "base/color_escape.h"
#include "post/screen/text_layout.h"
#include "post/screen/text_screen.h"
#include "uefi/abi/console.h"

namespace vorq::post {
namespace {

constexpr TextAttribute kShadowColours = 0;
constexpr CellPosition kShadowOffset = {2, 1};

constexpr TextAttribute kForegroundHueMask = 0x07;
constexpr int kBackgroundShift = 4;
constexpr int kFirstForegroundCode = 30;
constexpr int kFirstBackgroundCode = 40;

// Escapes list their colours in another order than attributes do.
TextAttribute HueOf(int code, int first_code) {
  constexpr std::array<TextAttribute, 8> kHues = {EFI_BLACK, EFI_RED,     EFI_GREEN, EFI_BROWN,
                                                  EFI_BLUE,  EFI_MAGENTA, EFI_CYAN,  EFI_LIGHTGRAY};
  const auto index = static_cast<size_t>(code - first_code);
  return index < kHues.size() ? kHues[index] : 0;
}

TextAttribute ApplyEscape(TextAttribute attribute, const ColorEscape& escape) {
  const auto replace = [&attribute](uint8_t number, TextAttribute mask, int bits) {
    if (number == ColorEscape::kNoNumber) return;
    attribute = static_cast<TextAttribute>((attribute & ~mask) | bits);
  };
  replace(escape.first, EFI_BRIGHT, escape.first != 0 ? EFI_BRIGHT : 0);
  replace(escape.second, kForegroundHueMask, HueOf(escape.second, kFirstForegroundCode));
  replace(escape.last, kBackgroundMask,
          HueOf(escape.last, kFirstBackgroundCode) << kBackgroundShift);
  return attribute;
}

// Writes one cell and moves on to the next, from the end of a row to the start of the one below.
void PutCell(TextScreen& screen, CellPosition& at, char16_t character, TextAttribute attribute) {
  if (at.column >= screen.grid.columns) at = {0, at.row + 1};
  if (at.column >= 0 && at.row < screen.grid.rows) {
    TextCell& cell = screen.LiveRow(at.row)[at.column];
    cell.character = character;
    if (attribute != kKeepColours) cell.attribute = attribute;
  }
  ++at.column;
}

void DrawRule(TextScreen& screen, CellPosition at, int width, char16_t left_end,
              char16_t right_end) {
  String rule(width, u'─');
  rule.front() = left_end;
  rule.back() = right_end;
  PrintTextAt(screen, at, rule, kKeepColours);
}

}  // namespace

void PrintTextAt(TextScreen& screen, CellPosition at, StringView text, TextAttribute attribute) {
  if (at.row < 0) return;
  TextAttribute current = attribute;
  while (!text.empty() && at.row < screen.grid.rows) {
    if (const size_t control = ControlSequenceLength(text)) {
      if (const auto escape = ParseColorEscape(text)) current = ApplyEscape(attribute, *escape);
      text.remove_prefix(control);
      continue;
    }
    PutCell(screen, at, text.front(), current);
    if (IsWideCharacter(text.front())) PutCell(screen, at, u' ', current);
    text.remove_prefix(1);
  }
}

void PrintTextAligned(TextScreen& screen, int left, int right, int row, TextAlignment alignment,
                      StringView text, TextAttribute attribute) {
  const int spare = std::max(right - left - WidthInCells(text), 0);
  switch (alignment) {
    case TextAlignment::Centre:
      return PrintTextAt(screen, {left + spare / 2, row}, CutToCells(text, right - left),
                         attribute);
    case TextAlignment::Left: return PrintTextAt(screen, {left, row}, text, attribute);
    case TextAlignment::Right: return PrintTextAt(screen, {left + spare, row}, text, attribute);
  }
}

void PrintTextWrapped(TextScreen& screen, CellRect area, StringView text, TextAttribute attribute) {
  int row = area.row;
  bool follows_line_end = false;
  for (const String& line : WrapTextToWidth(text, area.width)) {
    if (row > area.last_row()) return;
    const bool second_line_end = follows_line_end && line.empty();
    follows_line_end = !second_line_end;
    if (!second_line_end) PrintTextAt(screen, {area.column, row++}, line, attribute);
  }
}

void FillTextRectangle(TextScreen& screen, CellRect area, TextAttribute attribute) {
  const int first_column = std::max(area.column, 0);
  const int end_column = std::min(area.column + area.width, screen.grid.columns - 1);
  const int end_row = std::min(area.row + area.height, screen.last_row());
  if (first_column >= end_column) return;

  for (int row = std::max(area.row, 0); row < end_row; ++row) {
    const auto cells = screen.LiveRow(row);
    std::fill(cells.begin() + first_column, cells.begin() + end_column, TextCell{u' ', attribute});
    // A wide character would reach into the rectangle.
    if (first_column > 0 && IsWideCharacter(cells[first_column - 1].character)) {
      cells[first_column - 1].character = u' ';
    }
  }
}

void DrawTextBoxBorder(TextScreen& screen, CellRect area) {
  if (area.width <= 0 || area.height <= 0) return;
  DrawRule(screen, {area.column, area.row}, area.width, u'┌', u'┐');
  for (int row = area.row + 1; row < area.last_row(); ++row) {
    PrintTextAt(screen, {area.column, row}, u"│", kKeepColours);
    PrintTextAt(screen, {area.last_column(), row}, u"│", kKeepColours);
  }
  DrawRule(screen, {area.column, area.last_row()}, area.width, u'└', u'┘');
}

void DrawTextBoxDivider(TextScreen& screen, CellPosition at, int width, bool closed) {
  if (width > 0) DrawRule(screen, at, width, u'├', closed ? u'┤' : u'─');
}

void DrawTextWindow(TextScreen& screen, CellRect area, TextAttribute attribute, WindowStyle style) {
  if (style.shadow) {
    FillTextRectangle(
        screen,
        {area.column + kShadowOffset.column, area.row + kShadowOffset.row, area.width, area.height},
        kShadowColours);
  }
  FillTextRectangle(screen, area, attribute);
  if (style.border) DrawTextBoxBorder(screen, area);
}

}  // namespace vorq::post
