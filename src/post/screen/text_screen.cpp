#include "post/screen/text_screen.h"

#include "uefi/firmware.h"

namespace vorq::post {
namespace {

std::optional<GridSize> QueryModeSize(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console, int32_t mode) {
  size_t columns = 0;
  size_t rows = 0;
  if (Failed(console->QueryMode(console, mode, &columns, &rows))) return std::nullopt;
  return GridSize{static_cast<int>(columns), static_cast<int>(rows)};
}

bool SelectModeOfSize(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console, GridSize size) {
  for (int32_t mode = 0; mode < console->Mode->MaxMode; ++mode) {
    if (QueryModeSize(console, mode) == size) return !Failed(console->SetMode(console, mode));
  }
  return false;
}

}  // namespace

void TextScreen::SetTextGrid(GridSize size) {
  grid = {std::clamp(size.columns, 1, kFullGrid.columns), std::clamp(size.rows, 1, kFullGrid.rows)};
}

EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* Console() { return uefi::SystemTable().ConOut; }

std::optional<GridSize> QueryConsoleSize() {
  auto* console = Console();
  if (!console) return std::nullopt;
  return QueryModeSize(console, console->Mode->Mode);
}

EFI_STATUS TextScreen::SetConsoleModeForGrid() {
  auto* console = Console();
  if (!console) return EFI_NOT_READY;
  console->Reset(console, false);
  ForgetConsoleContent();
  if (SelectModeOfSize(console, grid)) return EFI_SUCCESS;
  SetTextGrid(kFallbackGrid);
  return console->SetMode(console, 0);
}

void TextScreen::ClearTextScreen() { live.Fill({}); }

void TextScreen::ClearConsole(TextAttribute attribute) {
  auto* console = Console();
  if (!console) return;
  console->EnableCursor(console, false);
  console->SetAttribute(console, attribute);
  console->ClearScreen(console);
  shadow.Fill({.attribute = attribute});
}

void TextScreen::ResetTextScreen() {
  ClearTextScreen();
  ClearConsole();
  MarkAllRowsDirty();
}

void TextScreen::ForgetConsoleContent() { shadow.Fill(kUnknownCell); }

void TextScreen::RestoreTextScreen(const TextScreenBuffer& saved) {
  live = saved;
  ForgetConsoleContent();
  MarkAllRowsDirty();
  FlushTextScreen();
}

void TextScreen::MarkRowsDirty(int first, int last) {
  if (dirty_rows) {
    first = std::min(first, dirty_rows->first);
    last = std::max(last, dirty_rows->last);
  }
  dirty_rows = {first, last};
}

void TextScreen::MarkAllRowsDirty() { MarkRowsDirty(0, last_row()); }

}  // namespace vorq::post
