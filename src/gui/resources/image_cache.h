#pragma once

#include <memory>
#include <string_view>

#include "base/bytes.h"
#include "base/instance.h"
#include "gfx/bitmap.h"
#include "gui/core/image_ref.h"

namespace vorq::gui {

// Every picture that views show, decoded once. The driver owns the cache, so it outlives the setup
// sessions; nothing is evicted and no picture ever moves.
//
// A request that fails is not remembered. It yields "file://invalid.png", or null when that is
// missing too.
class CImageCache : public Instance<CImageCache> {
 public:
  CImageCache();
  ~CImageCache();

  // `name` is a path of the file port.
  const gfx::Bitmap* GetByFileName(std::string_view name);
  // Pictures of the image source are filed by their id alone, whatever their package.
  const gfx::Bitmap* GetByRef(const ImageRef& ref);
  // Files rows of 0xAARRGGBB colours under `key`, in the place of an earlier picture. Too few
  // bytes give a transparent picture; none at all is a failed request.
  const gfx::Bitmap* SetPixels(ByteView pixels, int width, int height, const EFI_GUID& key);

 private:
  class Table;

  const gfx::Bitmap* Keep(Table& table, ByteView key, Result<gfx::Bitmap> image);
  const gfx::Bitmap* Placeholder();

  std::unique_ptr<Table> by_name_;
  std::unique_ptr<Table> by_key_;  // Firmware-volume files, and the keys of SetPixels.
  std::unique_ptr<Table> by_id_;
  std::optional<Result<gfx::Bitmap>> placeholder_;  // Sought at the first failure.
};

inline CImageCache& GetImageCache() { return CImageCache::Get(); }

}  // namespace vorq::gui
