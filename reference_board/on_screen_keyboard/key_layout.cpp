#include "reference_board/on_screen_keyboard/key_layout.h"

#include "uefi/abi/console.h"

namespace vorq::board {
namespace {

constexpr int kBorder = 2;
constexpr int kNarrow = 40;
constexpr int kWide = 2 * kNarrow;
constexpr int kSpaceBar = 3 * kNarrow;
constexpr int kPadKey = 56;

// Lays keys down in reading order.
class Builder {
 public:
  Builder& Characters(std::string_view plain, std::string_view shifted, int width = kNarrow) {
    for (size_t i = 0; i < plain.size(); ++i) {
      Add({.width = width, .plain = plain[i], .shifted = shifted[i]});
    }
    return *this;
  }
  Builder& Pad(std::string_view characters) { return Characters(characters, characters, kPadKey); }
  Builder& Named(std::string_view name, char character, int width = kWide) {
    return Add({.width = width, .plain = character, .shifted = character, .name = name});
  }
  Builder& Special(std::string_view name, KeyKind kind, int width = kWide) {
    return Add({.width = width, .kind = kind, .name = name});
  }
  Builder& NextRow() {
    x_ = kBorder;
    y_ += KeyLayout::kKeyHeight;
    return *this;
  }

  // Every row is as wide as the last.
  KeyLayout Finish() { return {keys_, x_ + kBorder, y_ + KeyLayout::kKeyHeight + kBorder}; }

 private:
  Builder& Add(Key key) {
    key.left = x_;
    key.top = y_;
    x_ += key.width;
    keys_.push_back(key);
    return *this;
  }

  std::vector<Key> keys_;
  int x_ = kBorder;
  int y_ = kBorder;
};

KeyLayout NumberPad() {
  Builder rows;
  rows.Pad("789").Named("Back", CHAR_BACKSPACE, kPadKey).NextRow();
  rows.Pad("456+").NextRow();
  rows.Pad("123-").NextRow();
  rows.Special("Esc", KeyKind::Escape, kPadKey).Pad("0");
  return rows.Named("Enter", CHAR_CARRIAGE_RETURN, 2 * kPadKey).Finish();
}

KeyLayout FullKeyboard() {
  Builder rows;
  rows.Characters("`1234567890-=", "~!@#$%^&*()_+").Named("Back", CHAR_BACKSPACE).NextRow();
  rows.Special("Esc", KeyKind::Escape).Characters("qwertyuiop[]\\", "QWERTYUIOP{}|").NextRow();
  rows.Special("Caps", KeyKind::CapsLock).Characters("asdfghjkl;'", "ASDFGHJKL:\"");
  rows.Named("Enter", CHAR_CARRIAGE_RETURN).NextRow();
  rows.Special("Shift", KeyKind::Shift).Characters("zxcvbnm,./", "ZXCVBNM<>?");
  return rows.Named("Space", ' ', kSpaceBar).Finish();
}

}  // namespace

KeyLayout KeyLayout::For(KeyboardMode mode) {
  return mode == KeyboardMode::Decimal ? NumberPad() : FullKeyboard();
}

const Key* KeyLayout::KeyAt(int x, int y) const {
  for (const Key& key : keys) {
    if (x >= key.left && x < key.left + key.width && y >= key.top && y < key.top + kKeyHeight) {
      return &key;
    }
  }
  return nullptr;
}

}  // namespace vorq::board
