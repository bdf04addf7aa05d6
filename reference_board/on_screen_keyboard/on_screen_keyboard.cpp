#include "reference_board/on_screen_keyboard/on_screen_keyboard.h"

#include <algorithm>

#include "base/text.h"
#include "reference_board/common/key_injection.h"
#include "reference_board/on_screen_keyboard/key_painter.h"

namespace vorq::board {
namespace {

// Leaves the setup's bottom bar in view.
constexpr int kBottomMargin = 48;

}  // namespace

EFI_STATUS OnScreenKeyboard::Start() {
  installed_ = TRY(uefi::InstalledProtocol::Install(protocol_));
  return EFI_SUCCESS;
}

OnScreenKeyboardProtocol OnScreenKeyboard::MakeProtocol() {
  using Self = OnScreenKeyboardProtocol*;
  return {
      .Start = [](Self) { return Get().SetMode(KeyboardMode::Default); },
      .Show = [](Self) { return Get().SetShown(true); },
      .Hide = [](Self) { return Get().SetShown(false); },
      .SetMode = [](Self, KeyboardMode mode) { return Get().SetMode(mode); },
      .GetSize =
          [](Self, uint32_t* width, uint32_t* height) {
            *width = Get().layout_.width;
            *height = Get().layout_.height;
            return EFI_SUCCESS;
          },
      .SetPosition =
          [](Self, uint32_t, uint32_t top, uint32_t left) {
            Get().dragged_to_ = Position{static_cast<int>(left), static_cast<int>(top)};
            return EFI_SUCCESS;
          },
      .GetPosition =
          [](Self, uint32_t, uint32_t* top, uint32_t* left) {
            *top = Get().GetPosition().top;
            *left = Get().GetPosition().left;
            return EFI_SUCCESS;
          },
      .SetPointer = [](Self, PointerDeviceProtocol* pointer) { return Get().ReadPointer(pointer); },
      .Stop =
          [](Self) {
            Get().dragged_to_.reset();
            return EFI_SUCCESS;
          },
      .SetGraphicsOutput =
          [](Self, EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics, bool install) {
            Get().graphics_ = install ? graphics : nullptr;
            return EFI_SUCCESS;
          },
      .GetImage =
          [](Self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL** pixels) {
            const auto picture = Get().Paint();
            std::copy(picture.begin(), picture.end(), *pixels);
            return EFI_SUCCESS;
          },
  };
}

EFI_STATUS OnScreenKeyboard::SetShown(bool shown) {
  protocol_.shown = shown ? 1 : 0;
  held_key_ = nullptr;
  shift_ = caps_lock_ = false;
  if (shown || graphics_ == nullptr) return EFI_SUCCESS;  // The setup fetches the first picture.
  return graphics_->Blt(graphics_, nullptr, EfiBltBufferToVideo, 0, 0, 0, 0, 0, 0, 0);
}

EFI_STATUS OnScreenKeyboard::SetMode(KeyboardMode mode) {
  held_key_ = nullptr;
  layout_ = KeyLayout::For(mode);
  return Redraw();
}

// At the bottom centre until it is dragged, and never beyond the screen's edge.
OnScreenKeyboard::Position OnScreenKeyboard::GetPosition() const {
  if (graphics_ == nullptr) return {};
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& screen = *graphics_->Mode->Info;
  const int last_left = std::max(static_cast<int>(screen.HorizontalResolution) - layout_.width, 0);
  const int last_top = std::max(static_cast<int>(screen.VerticalResolution) - layout_.height, 0);
  const Position wanted = dragged_to_.value_or(Position{last_left / 2, last_top - kBottomMargin});
  return {std::clamp(wanted.left, 0, last_left), std::clamp(wanted.top, 0, last_top)};
}

EFI_STATUS OnScreenKeyboard::ReadPointer(PointerDeviceProtocol* pointer) {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  PointerButtonCode button = PointerButtonCode::None;
  const bool present = pointer != nullptr &&
                       pointer->GetPosition(pointer, &x, &y, &z) == EFI_SUCCESS &&
                       pointer->GetButtons(pointer, &button) == EFI_SUCCESS;
  const bool down = present && button == PointerButtonCode::Left;
  const bool pressed = std::exchange(button_was_up_, present && !down) && down;

  const Key* held_before = held_key_;
  if (pressed) {
    held_key_ = layout_.KeyAt(x - GetPosition().left, y - GetPosition().top);
    if (held_key_ != nullptr) Press(*held_key_);
  } else if (!down) {
    held_key_ = nullptr;
  }
  return held_key_ != held_before ? Redraw() : EFI_SUCCESS;
}

void OnScreenKeyboard::Press(const Key& key) {
  switch (key.kind) {
    case KeyKind::Shift: shift_ = !shift_; break;
    case KeyKind::CapsLock: caps_lock_ = !caps_lock_; break;
    case KeyKind::Escape: TypeKey({.scan_code = SCAN_ESC}); break;
    case KeyKind::Character:
      TypeKey({.character = static_cast<char16_t>(CharacterOf(key))});
      shift_ = false;
      break;
  }
}

char OnScreenKeyboard::CharacterOf(const Key& key) const {
  return shift_ != (caps_lock_ && IsLetter(key.plain)) ? key.shifted : key.plain;
}

std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> OnScreenKeyboard::Paint() const {
  KeyPainter painter(layout_);
  for (const Key& key : layout_.keys) {
    const char character = CharacterOf(key);
    const bool lit = &key == held_key_ || (key.kind == KeyKind::Shift && shift_) ||
                     (key.kind == KeyKind::CapsLock && caps_lock_);
    painter.DrawKey(key, key.name.empty() ? std::string_view(&character, 1) : key.name, lit);
  }
  return painter.Finish();
}

EFI_STATUS OnScreenKeyboard::Redraw() {
  if (protocol_.shown == 0 || graphics_ == nullptr) return EFI_SUCCESS;
  const Position position = GetPosition();
  return graphics_->Blt(graphics_, Paint().data(), EfiBltBufferToVideo, 0, 0, position.left,
                        position.top, layout_.width, layout_.height, 0);
}

}  // namespace vorq::board
