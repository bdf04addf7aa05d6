#include "fake/console.h"

#include <algorithm>

#include "fake/firmware.h"
#include "fake/runner.h"
#include "uefi/abi/hii.h"

namespace vorq::fake {
namespace {

constexpr CellPosition kModeSizes[] = {{80, 25}, {80, 50}, {100, 31}};
constexpr size_t kHighestAttribute = 0xFF;

bool IsMode(size_t mode) { return mode < std::size(kModeSizes) && kModeSizes[mode].row != 0; }

std::string ToUtf8(StringView text) {
  std::string utf8;
  const auto add = [&](unsigned byte) { utf8 += static_cast<char>(byte); };
  for (const char16_t unit : text) {
    if (unit < 0x80) {
      add(unit);
      continue;
    }
    if (unit >= 0x800) add(0xE0 | (unit >> 12));
    add((unit >= 0x800 ? 0x80 : 0xC0) | ((unit >> 6) & 0x3F));
    add(0x80 | (unit & 0x3F));
  }
  return utf8;
}

}  // namespace

TextScreen::TextScreen() {
  FAKE_BIND(protocol_, "TextScreen", Reset, TPL_NOTIFY);
  FAKE_BIND(protocol_, "TextScreen", OutputString, TPL_NOTIFY);
  FAKE_BIND(protocol_, "TextScreen", TestString, TPL_NOTIFY);
  FAKE_BIND(protocol_, "TextScreen", QueryMode, TPL_NOTIFY);
  FAKE_BIND(protocol_, "TextScreen", SetMode, TPL_NOTIFY);
  FAKE_BIND(protocol_, "TextScreen", SetAttribute, TPL_NOTIFY);
  FAKE_BIND(protocol_, "TextScreen", ClearScreen, TPL_NOTIFY);
  FAKE_BIND(protocol_, "TextScreen", SetCursorPosition, TPL_NOTIFY);
  FAKE_BIND(protocol_, "TextScreen", EnableCursor, TPL_NOTIFY);
  protocol_.Mode = &mode_;
  mode_.MaxMode = std::size(kModeSizes);
  mode_.Attribute = EFI_LIGHTGRAY;
  SetMode(0);
}

size_t TextScreen::columns() const { return kModeSizes[mode_.Mode].column; }
size_t TextScreen::rows() const { return kModeSizes[mode_.Mode].row; }

std::string TextScreen::Row(size_t row) const {
  const String characters = Characters(row);
  return ToUtf8(characters.substr(0, characters.find_last_not_of(u' ') + 1));
}

std::string TextScreen::Text() const {
  std::string text;
  for (size_t row = 0; row < rows(); ++row) text += Row(row) + '\n';
  return text.substr(0, text.find_last_not_of('\n') + 1);
}

std::optional<CellPosition> TextScreen::Find(StringView text) const {
  for (size_t row = 0; row < rows(); ++row) {
    const size_t column = Characters(row).find(text);
    if (column != String::npos) return CellPosition{column, row};
  }
  return std::nullopt;
}

EFI_STATUS TextScreen::OutputString(const char16_t* text) {
  written += text;
  for (const char16_t character : StringView(text)) {
    switch (character) {
      case CHAR_CARRIAGE_RETURN: mode_.CursorColumn = 0; break;
      case CHAR_LINEFEED: LineFeed(); break;
      case CHAR_BACKSPACE: mode_.CursorColumn = std::max(mode_.CursorColumn - 1, 0); break;
      case NARROW_CHAR:
      case WIDE_CHAR: break;
      default: Put(character);
    }
  }
  Firmware::Get().runner().NoteActivity();
  return EFI_SUCCESS;
}

EFI_STATUS TextScreen::QueryMode(size_t mode, size_t* columns, size_t* rows) const {
  if (!IsMode(mode)) return EFI_UNSUPPORTED;
  *columns = kModeSizes[mode].column;
  *rows = kModeSizes[mode].row;
  return EFI_SUCCESS;
}

EFI_STATUS TextScreen::SetMode(size_t mode) {
  if (!IsMode(mode)) return EFI_UNSUPPORTED;
  mode_.Mode = static_cast<int32_t>(mode);
  return ClearScreen();
}

EFI_STATUS TextScreen::SetAttribute(size_t attribute) {
  if (attribute > kHighestAttribute) return EFI_UNSUPPORTED;
  mode_.Attribute = static_cast<int32_t>(attribute);
  return EFI_SUCCESS;
}

EFI_STATUS TextScreen::ClearScreen() {
  cells_.assign(columns() * rows(), Blank());
  return SetCursorPosition(0, 0);
}

EFI_STATUS TextScreen::SetCursorPosition(size_t column, size_t row) {
  if (column >= columns() || row >= rows()) return EFI_UNSUPPORTED;
  mode_.CursorColumn = static_cast<int32_t>(column);
  mode_.CursorRow = static_cast<int32_t>(row);
  return EFI_SUCCESS;
}

EFI_STATUS TextScreen::EnableCursor(bool visible) {
  mode_.CursorVisible = visible;
  return EFI_SUCCESS;
}

String TextScreen::Characters(size_t row) const {
  String characters;
  for (size_t column = 0; column < columns(); ++column) characters += At(column, row).character;
  return characters;
}

Cell TextScreen::Blank() const { return {u' ', static_cast<uint8_t>(mode_.Attribute)}; }

// Writing the last cell of the last row scrolls the screen, as it does on real consoles.
void TextScreen::Put(char16_t character) {
  cells_[mode_.CursorRow * columns() + mode_.CursorColumn] = {character, Blank().attribute};
  if (std::cmp_less(++mode_.CursorColumn, columns())) return;
  mode_.CursorColumn = 0;
  LineFeed();
}

void TextScreen::LineFeed() {
  if (std::cmp_less(mode_.CursorRow + 1, rows())) {
    ++mode_.CursorRow;
    return;
  }
  cells_.erase(cells_.begin(), cells_.begin() + static_cast<ptrdiff_t>(columns()));
  cells_.resize(columns() * rows(), Blank());
}

ConsoleControl::ConsoleControl() {
  FAKE_BIND(protocol_, "ConsoleControl", GetMode, TPL_NOTIFY);
  FAKE_BIND(protocol_, "ConsoleControl", SetMode, TPL_NOTIFY);
  FAKE_UNSUPPORTED(protocol_.LockStdIn);
}

EFI_STATUS ConsoleControl::GetMode(EFI_CONSOLE_CONTROL_SCREEN_MODE* current, bool* has_graphics,
                                   bool* locked) const {
  if (current == nullptr) return EFI_INVALID_PARAMETER;
  *current = mode;
  if (has_graphics != nullptr) *has_graphics = true;
  if (locked != nullptr) *locked = false;
  return EFI_SUCCESS;
}

EFI_STATUS ConsoleControl::SetMode(EFI_CONSOLE_CONTROL_SCREEN_MODE wanted) {
  if (wanted >= EfiConsoleControlScreenMaxValue) return EFI_INVALID_PARAMETER;
  mode = wanted;
  return EFI_SUCCESS;
}

}  // namespace vorq::fake
