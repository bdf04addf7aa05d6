#include "post/text/tui_list_box.h"

#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "post/keys/key_map.h"
#include "post/screen/text_drawing.h"
#include "post/screen/text_layout.h"
#include "post/screen/text_screen.h"

namespace vorq::post {
namespace {

constexpr int kItemIndent = 2;  // The frame and a blank cell.
constexpr int kTitlePadding = 7;
constexpr int kLegendPadding = 4;
// What the grid keeps free beside the longest item, and above and below the longest list.
constexpr int kSpareColumns = 6;
constexpr int kSpareRows = 10;

}  // namespace

bool IsListed(const PostMenuItem& item) {
  return item.state != PostMenuItemState::HotKey && item.state != PostMenuItemState::AbortKey;
}

bool TuiListBox::Entry::IsSelectable() const {
  return IsListed(item) && item.state != PostMenuItemState::Disabled && !is_separator;
}

bool TuiListBox::Entry::HasHotKey(const KeyCodeRecord& key) const {
  const PostKeyResult& hot_key = item.hot_key;
  if (hot_key.scan_code == 0 && hot_key.character == 0 && hot_key.shift_state == 0) return false;
  return (IsSelectable() || item.state == PostMenuItemState::HotKey) && KeyMatches(key, hot_key);
}

void TuiListBox::SetItems(EFI_HII_HANDLE strings, std::span<const PostMenuItem> items) {
  SetLayout(Layout::Panels);
  entries_.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    if (!IsListed(items[i])) continue;
    Entry& entry = entries_.emplace_back(Entry{i, items[i], {}});
    entry.is_separator = entry.item.string_id == PostMenuItem::kSeparatorStringId;
    if (entry.is_separator) continue;
    entry.text = engine::GetHiiString(strings, entry.item.string_id).value_or(String());
  }
  listed_ = static_cast<int>(entries_.size());
  for (size_t i = 0; i < items.size(); ++i) {
    if (!IsListed(items[i])) entries_.push_back({i, items[i], {}});
  }

  Resize();
  selected_ = 0;
  if (!IsEmpty() && !entries_.front().IsSelectable()) MoveSelection(1);
}

void TuiListBox::SetOptions(EFI_HII_HANDLE strings, std::span<const uint16_t> string_ids) {
  SetLayout(Layout::TitleInBorder);
  entries_.clear();
  for (const uint16_t id : string_ids) {
    entries_.push_back({entries_.size(), {}, engine::GetHiiString(strings, id).value_or(String())});
  }
  listed_ = static_cast<int>(entries_.size());
  Resize();
  selected_ = 0;
}

void TuiListBox::Resize() {
  const GridSize grid = screen().grid;
  int width = 0;
  for (const Entry& entry : entries_) width = std::max(width, WidthInCells(entry.text));
  width = std::min(width, grid.columns - kSpareColumns);
  if (!title().empty()) width = std::max(width, WidthInCells(title()) + kTitlePadding);
  if (!legend().empty()) width = std::max(width, MeasureLongestLine(legend()) + kLegendPadding);

  const int rows = std::min(listed_, std::max(grid.rows - kSpareRows - kFrameCells, 1));
  const int scroll_bar = rows < listed_ ? 1 : 0;
  SetDimensions(width + 2 * kItemIndent + scroll_bar, rows + kFrameCells);
  first_visible_ = std::min(first_visible_, listed_ - rows);
}

void TuiListBox::Select(size_t index) {
  for (int position = 0; position < listed_; ++position) {
    if (entries_[position].index == index && entries_[position].IsSelectable()) {
      selected_ = position;
    }
  }
}

void TuiListBox::SelectAtOrAfter(size_t index) {
  for (int position = 0; position < listed_; ++position) {
    if (entries_[position].index != index) continue;
    selected_ = position;
    if (!entries_[position].IsSelectable()) MoveSelection(1);
  }
}

// To the next selectable item up (-1) or down (1), around the ends.
void TuiListBox::MoveSelection(int step) {
  for (int distance = 1; distance <= listed_; ++distance) {
    const int position = (selected_ + step * distance + listed_) % listed_;
    if (!entries_[position].IsSelectable()) continue;
    selected_ = position;
    return;
  }
}

// One row of the page before stays in sight.
void TuiListBox::TurnPage(int direction) {
  selected_ = std::clamp(selected_ + direction * (VisibleRows() - 1), 0, listed_ - 1);
}

std::optional<size_t> TuiListBox::HandleKey(const KeyCodeRecord& key) {
  if (IsEmpty()) return std::nullopt;
  const KeyAction action = engine::TranslateKeyToAction(key);
  switch (action) {
    case KeyAction::Up: MoveSelection(-1); break;
    case KeyAction::Down: MoveSelection(1); break;
    case KeyAction::PageUp:
    case KeyAction::PageDown:
      if (IsMenu()) return ChooseByHotKey(key);
      TurnPage(action == KeyAction::PageUp ? -1 : 1);
      break;
    case KeyAction::Enter:
      if (entries_[selected_].IsSelectable()) return selection();
      break;
    case KeyAction::Escape: break;
    default: return ChooseByHotKey(key);
  }
  return std::nullopt;
}

std::optional<size_t> TuiListBox::ChooseByHotKey(const KeyCodeRecord& key) {
  for (size_t distance = 0; distance < entries_.size(); ++distance) {
    const Entry& entry = entries_[(selected_ + distance) % entries_.size()];
    if (!entry.HasHotKey(key)) continue;
    Select(entry.index);
    return entry.index;
  }
  return std::nullopt;
}

void TuiListBox::Draw() {
  TuiPopup::Draw();
  ScrollToSelection();
  for (int row = 0; row < VisibleRows(); ++row) DrawEntry(first_visible_ + row);
  if (IsScrolling()) DrawScrollBar();
}

// A step past the window's end scrolls by one row; a jump shows the item at the top if it can.
void TuiListBox::ScrollToSelection() {
  const int window_end = first_visible_ + VisibleRows();
  if (IsEmpty()) return;
  if (selected_ < first_visible_) {
    first_visible_ = selected_;
  } else if (selected_ >= window_end) {
    const bool at_bottom = selected_ == window_end || selected_ + VisibleRows() > listed_;
    first_visible_ = at_bottom ? selected_ - VisibleRows() + 1 : selected_;
  }
}

void TuiListBox::DrawEntry(int position) const {
  const Entry& entry = entries_[position];
  const int row = area().row + 1 + position - first_visible_;
  const int scroll_bar = IsScrolling() ? 1 : 0;
  if (entry.is_separator) {
    return DrawTextBoxDivider(screen(), {area().column, row}, area().width - 2 * scroll_bar,
                              !IsScrolling());
  }
  TextAttribute attribute = position == selected_ ? kWhiteOnBlack : colours();
  if (!entry.IsSelectable()) attribute = WithForeground(EFI_LIGHTGRAY);
  PrintTextAt(screen(), {area().column + kItemIndent, row},
              CutToCells(entry.text, area().width - 2 * kItemIndent - scroll_bar), attribute);
}

void TuiListBox::DrawScrollBar() const {
  const auto put = [this](int row, char16_t character) {
    PrintTextAt(screen(), {area().last_column() - 1, row}, {&character, 1}, colours());
  };
  const int track_top = area().row + 2;
  const int track_end = area().last_row() - 1;
  const auto row_of = [&](int position) { return track_top + position * VisibleRows() / listed_; };
  const int thumb_top = row_of(first_visible_);
  const int thumb_end = row_of(first_visible_ + VisibleRows() - 1);

  put(track_top - 1, GEOMETRICSHAPE_UP_TRIANGLE);
  for (int row = track_top; row < track_end; ++row) {
    const bool on_thumb = row >= thumb_top && row < thumb_end;
    put(row, on_thumb ? BLOCKELEMENT_FULL_BLOCK : BLOCKELEMENT_LIGHT_SHADE);
  }
  put(track_end, GEOMETRICSHAPE_DOWN_TRIANGLE);
}

}  // namespace vorq::post
