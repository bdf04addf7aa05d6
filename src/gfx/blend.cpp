#include "gfx/blend.h"

#include <emmintrin.h>

#include <cstddef>

namespace vorq::gfx {
namespace {

// Four pixels in an SSE2 register. The arithmetic rounds exactly as ScalePixel does, so a pixel
// comes out the same wherever a run begins and ends.
using Quad = __m128i;
constexpr size_t kQuad = sizeof(Quad) / sizeof(Pixel);

Quad Load(const Pixel* pixels) { return _mm_loadu_si128(reinterpret_cast<const Quad*>(pixels)); }
void Store(Pixel* pixels, Quad quad) { _mm_storeu_si128(reinterpret_cast<Quad*>(pixels), quad); }
Quad Repeat(uint32_t value) { return _mm_set1_epi32(static_cast<int>(value)); }

size_t WholeQuads(std::span<Pixel> run) { return run.size() / kQuad * kQuad; }

// `factors` holds each pixel's factor in both 16-bit halves of that pixel's lane.
Quad Scale(Quad pixels, Quad factors) {
  const Quad half = _mm_set1_epi16(0x0080);
  const Quad reciprocal = _mm_set1_epi16(0x0101);
  const auto scale = [&](Quad channels) {
    return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(channels, factors), half), reciprocal);
  };
  const Quad red_blue = scale(_mm_and_si128(pixels, _mm_set1_epi16(0x00FF)));
  const Quad alpha_green = scale(_mm_srli_epi16(pixels, 8));
  return _mm_or_si128(_mm_slli_epi16(alpha_green, 8), red_blue);
}

Quad Over(Quad source, Quad target) {
  const Quad remaining = _mm_xor_si128(_mm_srli_epi32(source, 24), Repeat(kOpaque));
  const Quad factors = _mm_or_si128(remaining, _mm_slli_epi32(remaining, 16));
  return _mm_add_epi32(source, Scale(target, factors));
}

// Most of a view's layer is either empty or solid, and neither needs arithmetic.
void BlendQuads(Pixel* target, const Pixel* source, size_t count) {
  for (size_t i = 0; i < count; i += kQuad) {
    uint64_t pairs[2];
    __builtin_memcpy(pairs, source + i, sizeof(pairs));
    constexpr uint64_t kBothAlphas = 0xFF000000'FF000000;
    if ((pairs[0] | pairs[1]) == 0) continue;
    const bool opaque = (pairs[0] & pairs[1] & kBothAlphas) == kBothAlphas;
    Store(target + i, opaque ? Load(source + i) : Over(Load(source + i), Load(target + i)));
  }
}

void BlendFadedQuads(Pixel* target, const Pixel* source, size_t count, uint8_t alpha) {
  const Quad factors = _mm_set1_epi16(alpha);
  for (size_t i = 0; i < count; i += kQuad) {
    Store(target + i, Over(Scale(Load(source + i), factors), Load(target + i)));
  }
}

}  // namespace

void FillRow(std::span<Pixel> target, Pixel pixel) {
  const Quad quad = Repeat(pixel);
  const size_t bulk = WholeQuads(target);
#pragma GCC unroll 8
  for (size_t i = 0; i < bulk; i += kQuad) Store(target.data() + i, quad);
  for (Pixel& rest : target.subspan(bulk)) rest = pixel;
}

void CopyRow(std::span<Pixel> target, const Pixel* source) {
  const size_t bulk = WholeQuads(target);
#pragma GCC unroll 8
  for (size_t i = 0; i < bulk; i += kQuad) Store(target.data() + i, Load(source + i));
  for (size_t i = bulk; i < target.size(); ++i) target[i] = source[i];
}

void BlendRow(std::span<Pixel> target, const Pixel* source, uint8_t alpha) {
  const size_t bulk = WholeQuads(target);
  if (alpha == kOpaque) {
    BlendQuads(target.data(), source, bulk);
  } else {
    BlendFadedQuads(target.data(), source, bulk, alpha);
  }
  for (size_t i = bulk; i < target.size(); ++i) {
    target[i] = SourceOver(ScalePixel(source[i], alpha), target[i]);
  }
}

void BlendSolid(std::span<Pixel> target, Pixel pixel) {
  if (pixel == kTransparent) return;
  if (AlphaOf(pixel) == kOpaque) {
    FillRow(target, pixel);
    return;
  }
  const Quad quad = Repeat(pixel);
  const size_t bulk = WholeQuads(target);
  for (size_t i = 0; i < bulk; i += kQuad) Store(&target[i], Over(quad, Load(&target[i])));
  for (Pixel& rest : target.subspan(bulk)) rest = SourceOver(pixel, rest);
}

void BlendSolid(std::span<Pixel> target, Pixel pixel, const uint8_t* coverage) {
  for (size_t i = 0; i < target.size(); ++i) {
    if (coverage[i] != 0) target[i] = SourceOver(ScalePixel(pixel, coverage[i]), target[i]);
  }
}

void ScaleRow(std::span<Pixel> row, const uint8_t* coverage) {
  for (size_t i = 0; i < row.size(); ++i) row[i] = ScalePixel(row[i], coverage[i]);
}

}  // namespace vorq::gfx
