#include "gui/resources/image_cache.h"

#include <vector>

#include "contracts/image_source.h"
#include "gfx/codec/image_decoder.h"
#include "gui/resources/file_port.h"
#include "uefi/firmware_volume.h"
#include "uefi/protocol.h"

#define uthash_fatal(message) ::vorq::Fatal(message)
#include <uthash.h>

namespace vorq::gui {
namespace {

constexpr std::string_view kPlaceholderName = "file://invalid.png";

// Two animations are asked for frame by frame. Each has more ids set aside than it has frames.
constexpr uint16_t kFirstAnimationId = 2385;
constexpr int kAnimations = 2;
constexpr int kIdsPerAnimation = 30;
constexpr uint64_t kFramesPerAnimation = 28;

Result<gfx::Bitmap> LoadFile(std::string_view name) {
  const Buffer file = TRY(TRY(PortOpenForKit(name)).ReadAll());
  return gfx::DecodeImage(file);
}

Result<gfx::Bitmap> LoadFvFile(const EFI_GUID& file) {
  const uefi::PoolBytes section = TRY(uefi::ReadRawSectionFromFv(file));
  return gfx::DecodeImage(section);
}

Result<gfx::Bitmap> LoadPackageImage(const ImageRef& ref) {
  const ImageSourceProtocol* source = TRY(uefi::LocateProtocol<ImageSourceProtocol>());
  const void* data = nullptr;
  size_t size = 0;
  const int animation_offset = ref.id - kFirstAnimationId;
  const bool is_frame = animation_offset >= 0 && animation_offset < kAnimations * kIdsPerAnimation;
  const auto frame = static_cast<uint64_t>(animation_offset % kIdsPerAnimation);
  const EFI_STATUS status =
      is_frame ? source->GetFrame(&ref.package, ref.id, kFramesPerAnimation, frame, &data, &size)
               : source->GetImage(&ref.package, ref.id, &data, &size);
  if (status != EFI_SUCCESS || data == nullptr) return EFI_NOT_FOUND;
  return gfx::DecodeImage(ViewOf(data, size));
}

Result<gfx::Bitmap> FromColors(ByteView colors, int width, int height) {
  if (colors.empty()) return EFI_INVALID_PARAMETER;
  gfx::Bitmap image = TRY(gfx::AllocateImage(width, height));
  const std::span<gfx::Pixel> pixels = image.Pixels();
  if (colors.size() >= pixels.size_bytes()) CopyBytes(MutableElementBytes(pixels), colors);
  image.PremultiplyPixels();
  return gfx::FinishImage(std::move(image));
}

}  // namespace

// Pictures by a key of any bytes.
// NOLINTBEGIN: the checks would judge the bodies of uthash's macros.
class CImageCache::Table : vorq::Pinned {
 public:
  ~Table() { HASH_CLEAR(hh, index_); }

  gfx::Bitmap* Find(ByteView key) const {
    Entry* entry = nullptr;
    HASH_FIND(hh, index_, key.data(), key.size(), entry);
    return entry != nullptr ? &entry->image : nullptr;
  }

  gfx::Bitmap* Put(ByteView key, gfx::Bitmap image) {
    if (gfx::Bitmap* earlier = Find(key)) return &(*earlier = std::move(image));
    Entry* entry = entries_.emplace_back(new Entry{ToVector(key), std::move(image), {}}).get();
    HASH_ADD_KEYPTR(hh, index_, entry->key.data(), entry->key.size(), entry);
    return &entry->image;
  }

 private:
  struct Entry {
    Bytes key;
    gfx::Bitmap image;
    UT_hash_handle hh;
  };

  std::vector<std::unique_ptr<Entry>> entries_;
  Entry* index_ = nullptr;
};
// NOLINTEND

CImageCache::CImageCache()
    : by_name_(std::make_unique<Table>()),
      by_key_(std::make_unique<Table>()),
      by_id_(std::make_unique<Table>()) {}

CImageCache::~CImageCache() = default;

const gfx::Bitmap* CImageCache::GetByFileName(std::string_view name) {
  const ByteView key = ElementBytes(name);
  if (const gfx::Bitmap* cached = by_name_->Find(key)) return cached;
  return Keep(*by_name_, key, LoadFile(name));
}

const gfx::Bitmap* CImageCache::GetByRef(const ImageRef& ref) {
  const bool is_file = ref.id == 0;
  Table& table = is_file ? *by_key_ : *by_id_;
  const ByteView key = is_file ? BytesOf(ref.package) : BytesOf(ref.id);
  if (const gfx::Bitmap* cached = table.Find(key)) return cached;
  return Keep(table, key, is_file ? LoadFvFile(ref.package) : LoadPackageImage(ref));
}

const gfx::Bitmap* CImageCache::SetPixels(ByteView pixels, int width, int height,
                                          const EFI_GUID& key) {
  return Keep(*by_key_, BytesOf(key), FromColors(pixels, width, height));
}

const gfx::Bitmap* CImageCache::Keep(Table& table, ByteView key, Result<gfx::Bitmap> image) {
  return image ? table.Put(key, *std::move(image)) : Placeholder();
}

const gfx::Bitmap* CImageCache::Placeholder() {
  const Result<gfx::Bitmap>& image =
      placeholder_ ? *placeholder_ : placeholder_.emplace(LoadFile(kPlaceholderName));
  return image ? &*image : nullptr;
}

}  // namespace vorq::gui
