/*
 * Loads a font from memory with FreeType and renders its glyphs to coverage masks on demand.
 * GetGlyph answers from the cache or calls Render, which picks the source: this face, the fallback
 * chain, or a box drawn with this face's digits. RenderIndex does the FreeType work and copies the
 * result out of the glyph slot, which the next load overwrites. The face's current pixel size is
 * shared state that RenderIndex sets when it differs. TakeCodePoint splits UTF-16 text into the
 * code points that such lookups take.
 */
#include "gfx/typeface.h"

#include <freetype/freetype.h>

#include <algorithm>

#include "gfx/code_point_box.h"

namespace vorq::gfx {
namespace {

// Enough for a screen of Chinese in several sizes; beyond it the cache starts afresh.
constexpr size_t kMaxCachedGlyphs = 4096;
constexpr int kMaxSize = 1024;
constexpr int kUnitsPerPixel = 64;

// Fitting to the grid only vertically gives sharp horizontal stems and keeps the letter shapes.
constexpr FT_Int32 kLoadFlags = FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;

Mask ToMask(const FT_GlyphSlotRec& slot) {
  const FT_Bitmap& picture = slot.bitmap;
  // FreeType measures bitmap_top upwards from the baseline, while y points down here, hence the
  // sign.
  const Rect bounds =
      Rect::FromSize(slot.bitmap_left, -slot.bitmap_top, static_cast<int>(picture.width),
                     static_cast<int>(picture.rows));
  if (bounds.IsEmpty()) return {};
  Mask mask(bounds);
  for (int y = 0; y < bounds.Height(); ++y) {
    // Rows are copied one at a time because pitch, the step between them, may differ from the
    // width.
    std::copy_n(picture.buffer + ptrdiff_t{y} * picture.pitch, bounds.Width(),
                mask.At(bounds.left, bounds.top + y));
  }
  return mask;
}

}  // namespace

std::shared_ptr<Typeface> Typeface::FromMemory(Buffer font_file,
                                               std::shared_ptr<Typeface> fallback) {
  std::shared_ptr<Typeface> typeface(new Typeface(std::move(font_file), std::move(fallback)));
  // FreeType reads the font data in place, so the face must be opened on the buffer that the
  // typeface owns, not on the argument that was moved from.
  const Buffer& file = typeface->font_file_;
  if (FT_Init_FreeType(&typeface->library_) != FT_Err_Ok ||
      FT_New_Memory_Face(typeface->library_, file.data(), static_cast<FT_Long>(file.size()), 0,
                         &typeface->face_) != FT_Err_Ok ||
      !FT_IS_SCALABLE(typeface->face_)) {
    return nullptr;
  }
  return typeface;
}

Typeface::Typeface(Buffer font_file, std::shared_ptr<Typeface> fallback)
    : font_file_(std::move(font_file)), fallback_(std::move(fallback)) {}

Typeface::~Typeface() {
  // This also frees the library's faces, so face_ needs no call of its own. The font data is a
  // member and outlives this body.
  if (library_ != nullptr) FT_Done_FreeType(library_);
}

bool Typeface::HasGlyph(char32_t code_point) const {
  return FT_Get_Char_Index(face_, code_point) != 0 ||
         (fallback_ && fallback_->HasGlyph(code_point));
}

FontMetrics Typeface::Metrics(int size) const {
  const float scale = static_cast<float>(size) / static_cast<float>(face_->units_per_EM);
  const auto scaled = [scale](int units) { return static_cast<float>(units) * scale; };
  // Font units count upwards, so ascent and descent change sign. At size 20 with 2000 units per
  // em, an ascender of 1800, a descender of -400 and a height of 2300 give -18, 4 and 1.
  return {.ascent = -scaled(face_->ascender),
          .descent = -scaled(face_->descender),
          .leading = scaled(face_->height - face_->ascender + face_->descender)};
}

const Glyph& Typeface::GetGlyph(char32_t code_point, int size) {
  const std::pair key(size, code_point);
  if (const auto cached = glyphs_.find(key); cached != glyphs_.end()) return cached->second;
  // Purging comes before the insertion, so the returned reference points to an entry that
  // survives. Empty results are cached too.
  if (glyphs_.size() >= kMaxCachedGlyphs) PurgeGlyphCache();
  return glyphs_.emplace(key, Render(code_point, size)).first->second;
}

void Typeface::PurgeGlyphCache() { glyphs_.clear(); }

Glyph Typeface::Render(char32_t code_point, int size) {
  if (size < 1 || size > kMaxSize) return {};
  const FT_UInt index = FT_Get_Char_Index(face_, code_point);
  // Index 0 is FreeType's answer for a character that the face lacks.
  if (index != 0) return RenderIndex(index, size);
  // A control character must not show as the box that stands for a missing glyph.
  if (code_point < U' ') return Render(U' ', size);
  // The glyph is copied into this face's cache, so a later purge of the fallback does not affect
  // it.
  if (fallback_) return fallback_->GetGlyph(code_point, size);
  // The last face in the chain names what nobody holds, in digits of its own.
  return CodePointBox(code_point, size, [this](char32_t digit, int digit_size) {
    const FT_UInt digit_index = FT_Get_Char_Index(face_, digit);
    return digit_index != 0 ? RenderIndex(digit_index, digit_size) : Glyph{};
  });
}

Glyph Typeface::RenderIndex(unsigned index, int size) {
  if (face_->size->metrics.y_ppem != size &&
      FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(size)) != FT_Err_Ok) {
    return {};
  }
  if (FT_Load_Glyph(face_, index, kLoadFlags) != FT_Err_Ok) return {};
  const FT_GlyphSlotRec& slot = *face_->glyph;
  // The advance is in 1/64 pixel and is rounded to the nearest whole: 608, or 9.5 pixels, gives
  // 640 / 64 = 10.
  return {.advance = static_cast<int>((slot.advance.x + kUnitsPerPixel / 2) / kUnitsPerPixel),
          .left_delta = static_cast<int>(slot.lsb_delta),
          .right_delta = static_cast<int>(slot.rsb_delta),
          .mask = ToMask(slot)};
}

char32_t TakeCodePoint(std::u16string_view& text) {
  constexpr char16_t kHighSurrogate = 0xD800;
  constexpr char16_t kLowSurrogate = 0xDC00;
  constexpr char32_t kSurrogatesOfAKind = 0x400;
  constexpr char32_t kFirstPaired = 0x10000;

  const char32_t first = text.front();
  text.remove_prefix(1);
  const char32_t high = first - kHighSurrogate;
  // Values below the surrogate range wrap to huge numbers in the unsigned subtraction, so one
  // comparison checks both ends.
  if (high >= kSurrogatesOfAKind || text.empty()) return first;
  const char32_t low = char32_t{text.front()} - kLowSurrogate;
  if (low >= kSurrogatesOfAKind) return first;
  text.remove_prefix(1);
  // For 0xD83D 0xDE00, high is 0x3D and low is 0x200, which gives 0x1F600.
  return kFirstPaired + high * kSurrogatesOfAKind + low;
}

}  // namespace vorq::gfx
