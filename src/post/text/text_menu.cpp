#include "post/text/text_menu.h"

#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "post/keys/key_map.h"
#include "post/screen/text_screen.h"
#include "post/text/tui_action.h"
#include "post/text/tui_list_box.h"

namespace vorq::post {
namespace {

class TextMenu {
 public:
  TextMenu(TextScreen& screen, EFI_HII_HANDLE strings, uint16_t title_id, uint16_t legend_id,
           std::span<PostMenuItem> items)
      : screen_(screen),
        strings_(strings),
        title_id_(title_id),
        legend_id_(legend_id),
        items_(items) {}

  EFI_STATUS Run(uint16_t& selection) {
    BuildTextMenuList();
    if (list_.IsEmpty()) return EFI_UNSUPPORTED;
    list_.Select(selection);
    const EFI_STATUS status = HandleKeys(selection);
    screen_.RestoreTextScreen(covered_);
    return status;
  }

 private:
  String TextOf(uint16_t id) const {
    return id == 0 ? String() : engine::GetHiiString(strings_, id).value_or(String());
  }

  void BuildTextMenuList() {
    for (PostMenuItem& item : items_) {
      if (item.string_id == PostMenuItem::kUnlistedStringId && IsListed(item)) {
        item.state = PostMenuItemState::HotKey;
      }
    }
    list_.SetTitle(TextOf(title_id_));
    list_.SetLegend(TextOf(legend_id_));
    list_.SetItems(strings_, items_);
  }

  EFI_STATUS HandleKeys(uint16_t& selection) {
    TuiActionSource source;
    while (!list_.IsEmpty()) {
      selection = static_cast<uint16_t>(list_.selection());
      list_.Draw();
      screen_.FlushTextScreen();
      const auto action = source.GetAction();
      const KeyCodeRecord* key = KeyOf(action);
      if (!key) continue;

      const std::optional<size_t> chosen = list_.HandleKey(*key);
      selection = static_cast<uint16_t>(list_.selection());
      if (chosen && items_[*chosen].callback) RunMenuItemCallback(items_[*chosen]);
      if (Aborts(*key)) return EFI_ABORTED;
      if (chosen && !items_[*chosen].callback) return EFI_SUCCESS;
    }
    return EFI_ABORTED;  // A callback left nothing to choose from.
  }

  // The callback may change any item or text, and may draw, so the menu is made anew after it.
  void RunMenuItemCallback(const PostMenuItem& item) {
    const size_t highlighted = list_.selection();
    item.callback(item.context);
    BuildTextMenuList();
    list_.SelectAtOrAfter(highlighted);
    screen_.live = covered_;
    screen_.MarkAllRowsDirty();
  }

  bool Aborts(const KeyCodeRecord& key) const {
    bool has_abort_key = false;
    for (const PostMenuItem& item : items_) {
      if (item.state != PostMenuItemState::AbortKey) continue;
      if (KeyMatches(key, item.hot_key)) return true;
      has_abort_key = true;
    }
    return !has_abort_key && engine::TranslateKeyToAction(key) == KeyAction::Escape;
  }

  TextScreen& screen_;
  EFI_HII_HANDLE strings_;
  uint16_t title_id_;
  uint16_t legend_id_;
  std::span<PostMenuItem> items_;
  TextScreenBuffer covered_ = screen_.SaveTextScreen();
  TuiListBox list_{screen_};
};

}  // namespace

EFI_STATUS ShowTextMenu(TextScreen& screen, EFI_HII_HANDLE strings, uint16_t title_id,
                        uint16_t legend_id, std::span<PostMenuItem> items, uint16_t& selection) {
  return TextMenu(screen, strings, title_id, legend_id, items).Run(selection);
}

}  // namespace vorq::post
