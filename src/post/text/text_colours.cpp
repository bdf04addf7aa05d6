#include "post/text/text_colours.h"

namespace vorq::post {
namespace {

constexpr engine::TextColors kTextColourTable = {0x70, 0x08, 0x70, 0x01, 0x70, 0x0F, 0x70, 0x01,
                                                 0x70, 0x0F, 0x01, 0x10, 0x0F, 0x0F, 0x10};
constexpr size_t kPopupForeground = 13;
constexpr size_t kPopupBackground = 14;

}  // namespace

void GetTextColourOptions(engine::TextColors& colours) { colours = kTextColourTable; }

TextAttribute PopupColours() {
  const engine::TextColors colours = engine::GetTextColors();
  return colours[kPopupForeground] | colours[kPopupBackground];
}

}  // namespace vorq::post
