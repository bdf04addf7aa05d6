#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "base/buffer.h"
#include "gfx/mask.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace vorq::gfx {

struct Glyph {
  int advance = 0;  // Whole pixels, so that every glyph of a line lands on the pixel grid.
  // How far fitting to the grid moved the two side bearings, in 1/64 pixel.
  int left_delta = 0;
  int right_delta = 0;
  Mask mask;  // Relative to the pen position on the baseline.
};

struct FontMetrics {
  float ascent = 0;  // Negative: above the baseline.
  float descent = 0;
  float leading = 0;
};

// A TrueType face with a cache of its rendered glyphs. Sizes are the em size in pixels.
class Typeface {
 public:
  // Keeps `font_file` alive for as long as the face reads it. Characters that the face lacks come
  // from `fallback`; the last face of the chain draws a box with the code point for what no face
  // holds. Null when the data is not a usable font.
  static std::shared_ptr<Typeface> FromMemory(Buffer font_file,
                                              std::shared_ptr<Typeface> fallback = nullptr);

  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;
  ~Typeface();

  // Whether a face of the chain holds a real glyph for it.
  bool HasGlyph(char32_t code_point) const;
  FontMetrics Metrics(int size) const;

  // Valid until the next GetGlyph or PurgeGlyphCache.
  const Glyph& GetGlyph(char32_t code_point, int size);
  void PurgeGlyphCache();

 private:
  Typeface(Buffer font_file, std::shared_ptr<Typeface> fallback);

  Glyph Render(char32_t code_point, int size);
  Glyph RenderIndex(unsigned index, int size);

  Buffer font_file_;
  std::shared_ptr<Typeface> fallback_;
  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  std::map<std::pair<int, char32_t>, Glyph> glyphs_;
};

// A typeface at a size. Without a typeface, text has no extent and draws nothing.
struct Font {
  static constexpr int kDefaultSize = 12;

  std::shared_ptr<Typeface> typeface{};
  int size = kDefaultSize;

  FontMetrics Metrics() const { return typeface ? typeface->Metrics(size) : FontMetrics{}; }
};

// Removes the first character from a text that is not empty. A surrogate without its partner is a
// character of its own.
char32_t TakeCodePoint(std::u16string_view& text);

}  // namespace vorq::gfx
