// Texts come from other drivers' forms, from drive names and from boot options.
#include "base/color_escape.h"
#include "fuzz/fuzz.h"
#include "gfx/canvas.h"
#include "gui/core/text_layout.h"
#include "gui/resources/file_port.h"

namespace vorq::fuzz {
namespace {

constexpr int kSide = 48;

gfx::Font BuiltInFont() {
  return {gfx::Typeface::FromMemory(*gui::PortOpenForKit(gui::kBuiltInFaceName)->ReadAll())};
}

// The first four units choose the mode, the alignment, the box's width and the caret.
void LayOutAndDraw(StringView input) {
  constexpr size_t kChoices = 4;
  if (input.size() < kChoices) return;
  static const gfx::Font font = BuiltInFont();
  const StringView text = input.substr(kChoices);
  const gui::CTextLayout layout(text, font,
                                {.box = gfx::Rect{0, 0, input[2] % kSide, kSide},
                                 .mode = static_cast<gui::CTextLayout::Mode>(input[0] % 4),
                                 .vertical_align = static_cast<gui::VerticalAlign>(input[1] % 3),
                                 .line_align = static_cast<gui::HorizontalAlign>(input[1] / 3 % 3),
                                 .caret = input[3] % input.size()});
  Require(layout.GetText() == StripColorEscapes(text), "the layout kept an escape sequence");
  gfx::Bitmap bitmap = gfx::Bitmap::Create(kSide, kSide).value();
  gfx::Canvas canvas(bitmap);
  layout.Draw(canvas, {});
}

}  // namespace

std::vector<Bytes> Seeds() {
  return {TerminatedBytes(u"11/5a \x1b[1;31;40mred\tword\r\nnext \\x1b[;45;mline \U0001F600\n"),
          TerminatedBytes(u"35(9\x1b[123456789m\x1b[m\x1b[;;m long-word-without-end\x1b[")};
}

}  // namespace vorq::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorq::fuzz::LayOutAndDraw(vorq::Utf16FromBytes({data, size}));
  return 0;
}
