#include <png.h>

#include "base/scope.h"
#include "gfx/codec/image_decoder.h"

namespace vorq::gfx {
namespace {

// A file of a few bytes can claim any size, and the room is taken before the data is read.
constexpr uint64_t kMaxPixels = uint64_t{4096} * 4096;

}  // namespace

Result<Bitmap> DecodePng(ByteView file) {
  png_image png{.version = PNG_IMAGE_VERSION};
  const ScopeExit release([&png] { png_image_free(&png); });
  if (png_image_begin_read_from_memory(&png, file.data(), file.size()) == 0 ||
      uint64_t{png.width} * png.height > kMaxPixels) {
    return EFI_UNSUPPORTED;
  }

  Bitmap bitmap = TRY(AllocateImage(png.width, png.height));
  png.format = PNG_FORMAT_BGRA;
  png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  if (png_image_finish_read(&png, nullptr, bitmap.Row(0), 0, nullptr) == 0) return EFI_UNSUPPORTED;
  bitmap.PremultiplyPixels();
  return FinishImage(std::move(bitmap));
}

}  // namespace vorq::gfx
