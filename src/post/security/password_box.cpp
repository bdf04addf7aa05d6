#include "post/security/password_box.h"

#include <algorithm>

#include "contracts/key_code_input.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "post/keys/console_input.h"
#include "post/post.h"
#include "post/screen/post_display.h"
#include "post/screen/text_drawing.h"
#include "post/screen/text_layout.h"
#include "post/screen/text_screen.h"
#include "post/ui_provider.h"
#include "uefi/firmware.h"

namespace vorq::post {
namespace {

constexpr TextAttribute kBlueOnGrey = 0x71;
constexpr int kInputMargins = 4;
constexpr int kTitleMargins = 6;
constexpr int kTitleIndent = 2;
constexpr int kScreenMargins = 2;
constexpr int kRowsBesideTitle = 4;

void UseTextConsole(Post& post) {
  post.display().SetConsoleScreenMode(EfiConsoleControlScreenText);
  TextScreen& screen = post.text_screen();
  const std::optional<GridSize> console = QueryConsoleSize();
  if (!console) {
    screen.SetTextGrid(kFallbackGrid);
  } else if (*console != screen.grid) {
    screen.SetConsoleModeForGrid();
  }
}

void ShowLine(TextScreen& screen, CellPosition at, int width, StringView text,
              TextAttribute attribute) {
  FillTextRectangle(screen, {at.column, at.row, width, 1}, attribute);
  PrintTextAt(screen, at, text, attribute);
  screen.MarkRowsDirty(at.row, at.row);
  screen.FlushTextScreen();
}

void ShowCursor(std::optional<CellPosition> at) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = uefi::SystemTable().ConOut;
  if (out == nullptr) return;
  if (at) out->SetCursorPosition(out, at->column, at->row);
  out->EnableCursor(out, at.has_value());
}

// `typed` has no room for a terminator.
EFI_STATUS ReadMasked(TextScreen& screen, std::span<char16_t> typed, CellPosition at) {
  const auto width = static_cast<int>(typed.size());
  int length = 0;
  while (true) {
    ShowLine(screen, at, width, String(length, u'*'), kBlueOnGrey);
    ShowCursor(CellPosition{at.column + std::min(length, width - 1), at.row});
    const KeyCodeRecord key = TRY(PollUntilKey());
    if (key.scan_code == SCAN_ESC) return EFI_ABORTED;
    if (key.character == CHAR_CARRIAGE_RETURN) return EFI_SUCCESS;
    if (key.character == CHAR_BACKSPACE && length > 0) {
      typed[--length] = 0;
    } else if (key.character >= u' ' && key.character <= u'~' && length < width) {
      typed[length++] = key.character;
    } else if (key.scan_code == SCAN_NULL && key.character == CHAR_NULL) {
      engine::CallHook(engine::HookId::HookInvalidKey);
    }
  }
}

void WaitForEnter() {
  while (const Result<KeyCodeRecord> key = PollUntilKey()) {
    if (key->character == CHAR_CARRIAGE_RETURN) return;
  }
}

}  // namespace

CellPosition DrawPasswordBox(Post& post, StringId title, int width) {
  if (const auto provider = ShareEngineStateWithUiProvider(post)) {
    uint64_t column = 0;
    uint64_t row = 0;
    (*provider)->DrawPasswordBox(title, width, &column, &row);
    return {static_cast<int>(column), static_cast<int>(row)};
  }
  UseTextConsole(post);
  const GridSize grid = post.text_screen().grid;
  const String title_text = title != kNoString ? engine::GetOwnString(title) : String();
  const int wanted = std::max(width + kInputMargins, WidthInCells(title_text) + kTitleMargins);
  const int box_width = std::min(wanted, grid.columns - kScreenMargins);
  const int title_rows = (wanted + box_width - 1) / box_width;
  const CellRect box = {(grid.columns - box_width - kScreenMargins) / 2,
                        (grid.rows - kRowsBesideTitle - 1) / 2, box_width,
                        title_rows + kRowsBesideTitle};

  DrawTextWindow(post.text_screen(), box, kWhiteOnBlue, {});
  PrintTextWrapped(post.text_screen(),
                   {box.column + kTitleIndent, box.row, box.width - kTitleIndent - 1, title_rows},
                   title_text, kWhiteOnBlue);
  post.text_screen().MarkRowsDirty(box.row, box.last_row());
  post.text_screen().FlushTextScreen();
  return {(grid.columns - box_width) / 2 + 1, box.row + title_rows + 1};
}

EFI_STATUS ReadPasswordText(Post& post, std::span<char16_t> text, CellPosition at) {
  Wipe(MutableElementBytes(text));
  const std::span<char16_t> typed = text.first(text.size() - 1);
  if (const auto provider = ShareEngineStateWithUiProvider(post)) {
    return (*provider)->ReadPasswordText(text.data(), typed.size(), at.column, at.row, nullptr);
  }
  const EFI_STATUS status = ReadMasked(post.text_screen(), typed, at);
  ShowCursor(std::nullopt);
  ResetConsoleInput();
  if (Failed(status)) Wipe(MutableElementBytes(text));
  return status;
}

void ShowPasswordBoxMessage(Post& post, int width, StringId message, CellPosition at,
                            MessageEnd end) {
  const bool wait = end == MessageEnd::ErasedAtEnter;
  if (const auto provider = ShareEngineStateWithUiProvider(post)) {
    (*provider)->ShowPasswordBoxMessage(width, message, at.column, at.row, wait);
    return;
  }
  const String text = engine::GetOwnString(message);
  ShowLine(post.text_screen(), at, width, text, kWhiteOnBlue);
  if (!wait) return;
  WaitForEnter();
  ShowLine(post.text_screen(), at, WidthInCells(text), {}, kWhiteOnBlue);
}

}  // namespace vorq::post
