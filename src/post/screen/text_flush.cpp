// Sends the console the difference between the live screen and its shadow.
#include "base/text.h"
#include "post/screen/text_layout.h"
#include "post/screen/text_screen.h"

namespace vorq::post {
namespace {

// Moving the cursor costs about as much as writing this many cells again.
constexpr size_t kCheapCells = 10;

using Cells = std::span<const TextCell>;

size_t CellsTaken(TextCell cell) { return IsWideCharacter(cell.character) ? 2 : 1; }

// Remembers the console's attribute and cursor, so that neither is set needlessly.
class ConsoleWriter {
 public:
  explicit ConsoleWriter(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console) : console_(console) {}

  void HideCursor() { console_->EnableCursor(console_, false); }

  void Write(CellPosition at, Cells run) {
    String text;
    for (size_t i = 0; i < run.size(); i += CellsTaken(run[i])) text += run[i].character;

    if (attribute_ != run.front().attribute) {
      attribute_ = run.front().attribute;
      console_->SetAttribute(console_, *attribute_);
    }
    if (cursor_ != at) console_->SetCursorPosition(console_, at.column, at.row);
    console_->OutputString(console_, text.data());

    // Consoles differ in how far a wide character moves the cursor.
    cursor_.reset();
    if (text.size() == run.size()) cursor_ = {at.column + static_cast<int>(run.size()), at.row};
  }

 private:
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console_;
  std::optional<TextAttribute> attribute_;
  std::optional<CellPosition> cursor_;
};

// How many leading cells share one attribute.
size_t RunLength(Cells cells) {
  size_t length = 0;
  while (length < cells.size() && cells[length].attribute == cells.front().attribute) {
    length += CellsTaken(cells[length]);
  }
  return std::min(length, cells.size());
}

struct Step {
  size_t cells;
  bool write;
};

// Decides on the leading cells of a run; what remains of it is judged again.
Step JudgeRun(Cells live, Cells shown) {
  const Step whole_run = {live.size(), true};
  const auto recoloured = [&](TextCell cell) { return cell.attribute != live.front().attribute; };
  if (live.size() <= kCheapCells || std::any_of(shown.begin(), shown.end(), recoloured)) {
    return whole_run;
  }

  std::optional<size_t> first_change;
  size_t change_end = 0;
  for (size_t i = 0; i < live.size(); i += CellsTaken(live[i])) {
    // Overwriting one half of a wide character leaves its other half to be repaired.
    if (i < change_end) change_end = std::max(change_end, i + CellsTaken(live[i]));
    if (live[i].character == shown[i].character) continue;
    if (!first_change) first_change = i;
    const size_t last_cell = std::min(i + CellsTaken(live[i]), live.size()) - 1;
    change_end = last_cell + CellsTaken(shown[last_cell]);
  }

  if (!first_change) return {live.size(), false};
  if (*first_change > kCheapCells) return {*first_change, false};
  if (change_end + kCheapCells <= live.size()) return {change_end, true};
  return whole_run;
}

// Writing the bottom-right cell would scroll the console.
size_t WritableWidth(const TextScreen& screen, int row) {
  return screen.grid.columns - (row == screen.last_row() ? 1 : 0);
}

void FlushRow(ConsoleWriter& writer, int row, Cells live, Cells shown) {
  writer.HideCursor();
  for (size_t column = 0; column < live.size();) {
    const size_t length = RunLength(live.subspan(column));
    const Step step = JudgeRun(live.subspan(column, length), shown.subspan(column, length));
    if (step.write) writer.Write({static_cast<int>(column), row}, live.subspan(column, step.cells));
    column += step.cells;
  }
}

}  // namespace

void TextScreen::FlushTextScreen() {
  if (!dirty_rows || !Console()) return;
  const int first = std::max(dirty_rows->first, 0);
  const int last = std::min(dirty_rows->last, last_row());
  dirty_rows.reset();

  ConsoleWriter writer(Console());
  for (int row = first; row <= last; ++row) {
    const auto live = LiveRow(row);
    const auto shown = ShadowRow(row);
    if (std::equal(live.begin(), live.end(), shown.begin())) continue;
    const size_t width = WritableWidth(*this, row);
    FlushRow(writer, row, live.first(width), shown.first(width));
    std::copy(live.begin(), live.end(), shown.begin());
  }
}

void TextScreen::FlushTextScreenRows(int first, int last) {
  if (!Console()) return;
  ConsoleWriter writer(Console());
  for (int row = std::max(first, 0); row <= std::min(last, last_row()); ++row) {
    const Cells live = LiveRow(row);
    for (size_t column = 0; column < WritableWidth(*this, row);
         column += CellsTaken(live[column])) {
      const size_t cells = std::min(CellsTaken(live[column]), live.size() - column);
      writer.Write({static_cast<int>(column), row}, live.subspan(column, cells));
    }
    std::copy(live.begin(), live.end(), ShadowRow(row).begin());
  }
}

}  // namespace vorq::post
