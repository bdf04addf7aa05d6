// Text output into a grid of cells that the test can read, and console control.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fake/service.h"
#include "uefi/abi/console.h"

namespace vorq::fake {

struct Cell {
  char16_t character = u' ';
  uint8_t attribute = EFI_LIGHTGRAY;

  bool operator==(const Cell&) const = default;
};

struct CellPosition {
  size_t column;
  size_t row;

  bool operator==(const CellPosition&) const = default;
};

class TextScreen {
 public:
  // Offers 80 x 25 (mode 0, the first) and 100 x 31 (mode 2). Mode 1 is unsupported, as is usual.
  TextScreen();

  size_t columns() const;
  size_t rows() const;
  const Cell& At(size_t column, size_t row) const { return cells_.at(row * columns() + column); }
  // In UTF-8, without trailing spaces.
  std::string Row(size_t row) const;
  std::string Text() const;
  std::optional<CellPosition> Find(StringView text) const;
  bool Shows(StringView text) const { return Find(text).has_value(); }
  const EFI_SIMPLE_TEXT_OUTPUT_MODE& mode() const { return mode_; }
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& protocol() { return protocol_; }

  // Everything that OutputString was given. A test may clear it.
  String written;

  EFI_STATUS Reset(bool) { return SetMode(0); }
  EFI_STATUS OutputString(const char16_t* text);
  EFI_STATUS TestString(const char16_t*) const { return EFI_SUCCESS; }
  EFI_STATUS QueryMode(size_t mode, size_t* columns, size_t* rows) const;
  EFI_STATUS SetMode(size_t mode);
  EFI_STATUS SetAttribute(size_t attribute);
  EFI_STATUS ClearScreen();
  EFI_STATUS SetCursorPosition(size_t column, size_t row);
  EFI_STATUS EnableCursor(bool visible);

 private:
  String Characters(size_t row) const;
  Cell Blank() const;
  void Put(char16_t character);
  void LineFeed();

  Bound<EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL, TextScreen> protocol_{this};
  EFI_SIMPLE_TEXT_OUTPUT_MODE mode_{};
  std::vector<Cell> cells_;
};

class ConsoleControl {
 public:
  ConsoleControl();

  EFI_CONSOLE_CONTROL_PROTOCOL& protocol() { return protocol_; }

  EFI_CONSOLE_CONTROL_SCREEN_MODE mode = EfiConsoleControlScreenText;

  EFI_STATUS GetMode(EFI_CONSOLE_CONTROL_SCREEN_MODE* current, bool* has_graphics,
                     bool* locked) const;
  EFI_STATUS SetMode(EFI_CONSOLE_CONTROL_SCREEN_MODE wanted);

 private:
  Bound<EFI_CONSOLE_CONTROL_PROTOCOL, ConsoleControl> protocol_{this};
};

}  // namespace vorq::fake
