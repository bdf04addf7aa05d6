#pragma once

#include <optional>
#include <span>
#include <vector>

#include "contracts/key_code_input.h"
#include "contracts/post_manager.h"
#include "post/text/text_colours.h"
#include "post/text/tui_popup.h"

namespace vorq::post {

// A popup list of menu items, with separators, disabled items, hot keys and a scroll bar. Every
// index that goes in or out is one into the array given to SetItems or SetOptions.
class TuiListBox : public TuiPopup {
 public:
  explicit TuiListBox(TextScreen& screen) : TuiPopup(screen, Layout::Panels, PopupColours()) {}

  // Sizes the box for the items, the title and the legend, and selects the first selectable item.
  void SetItems(EFI_HII_HANDLE strings, std::span<const PostMenuItem> items);
  // The same for a plain list of strings, which has its title in the border and turns pages with
  // Page Up and Page Down.
  void SetOptions(EFI_HII_HANDLE strings, std::span<const uint16_t> string_ids);
  bool IsEmpty() const { return listed_ == 0; }

  // Needs a list that is not empty.
  size_t selection() const { return entries_[selected_].index; }
  // Does nothing for an item that cannot be selected.
  void Select(size_t index);
  // As Select, but goes on to the next selectable item when this one is disabled.
  void SelectAtOrAfter(size_t index);

  void Draw() override;
  // The item that the key chooses, if it does: the selection for Enter, or a hot key's item.
  std::optional<size_t> HandleKey(const KeyCodeRecord& key);

 private:
  struct Entry {
    bool IsSelectable() const;
    bool HasHotKey(const KeyCodeRecord& key) const;

    size_t index;
    PostMenuItem item;
    String text;
    bool is_separator = false;
  };

  int VisibleRows() const { return area().height - kFrameCells; }
  bool IsScrolling() const { return listed_ > VisibleRows(); }
  bool IsMenu() const { return layout() == Layout::Panels; }
  void Resize();
  void TurnPage(int direction);
  void MoveSelection(int step);
  std::optional<size_t> ChooseByHotKey(const KeyCodeRecord& key);
  void ScrollToSelection();
  void DrawEntry(int position) const;
  void DrawScrollBar() const;

  std::vector<Entry> entries_;  // The listed items, then the unlisted ones.
  int listed_ = 0;
  int selected_ = 0;
  int first_visible_ = 0;
};

bool IsListed(const PostMenuItem& item);

}  // namespace vorq::post
