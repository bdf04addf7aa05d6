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

void SetTextGrid(GridSize size) {
  TextScreen::Get().grid = {std::clamp(size.columns, 1, kFullGrid.columns),
                            std::clamp(size.rows, 1, kFullGrid.rows)};
}

EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* Console() { return uefi::SystemTable().ConOut; }

std::optional<GridSize> QueryConsoleSize() {
  auto* console = Console();
  if (!console) return std::nullopt;
  return QueryModeSize(console, console->Mode->Mode);
}

EFI_STATUS SetConsoleModeForGrid() {
  auto* console = Console();
  if (!console) return EFI_NOT_READY;
  console->Reset(console, false);
  ForgetConsoleContent();
  if (SelectModeOfSize(console, TextGrid())) return EFI_SUCCESS;
  SetTextGrid(kFallbackGrid);
  return console->SetMode(console, 0);
}

void ClearTextScreen() { TextScreen::Get().live.Fill({}); }

void ClearConsole(TextAttribute attribute) {
  auto* console = Console();
  if (!console) return;
  console->EnableCursor(console, false);
  console->SetAttribute(console, attribute);
  console->ClearScreen(console);
  TextScreen::Get().shadow.Fill({.attribute = attribute});
}

void ResetTextScreen() {
  ClearTextScreen();
  ClearConsole();
  MarkAllRowsDirty();
}

void ForgetConsoleContent() { TextScreen::Get().shadow.Fill(TextScreen::kUnknownCell); }

TextScreenBuffer SaveTextScreen() { return TextScreen::Get().live; }

void RestoreTextScreen(const TextScreenBuffer& saved) {
  TextScreen::Get().live = saved;
  ForgetConsoleContent();
  MarkAllRowsDirty();
  FlushTextScreen();
}

void MarkRowsDirty(int first, int last) {
  auto& dirty = TextScreen::Get().dirty_rows;
  if (dirty) {
    first = std::min(first, dirty->first);
    last = std::max(last, dirty->last);
  }
  dirty = {first, last};
}

void MarkAllRowsDirty() { MarkRowsDirty(0, TextScreen::Get().last_row()); }

}  // namespace vorq::post
