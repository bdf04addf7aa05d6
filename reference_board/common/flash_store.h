// The firmware image in the flash chip, and how it is replaced without ever being lost.
#pragma once

#include <functional>

#include "base/bytes.h"

namespace vorq::board {

// The chip has two slots, each a header block and then an image. The board starts from the intact
// slot of the higher generation. A rewrite goes to the other slot and writes its header last, so a
// power cut at any moment leaves either the old image or the new one.
// tools/flash_store.py knows the same layout.
class FlashStore {
 public:
  static constexpr size_t kBlockSize = 4 * kKiB;

  explicit FlashStore(MutableByteView chip) : chip_(chip) {}

  // EFI_VOLUME_CORRUPTED when neither slot is intact.
  Result<ByteView> CurrentImage() const;

  // Calls `block_written` after each block of the image; the image counts only once this succeeds.
  EFI_STATUS Rewrite(ByteView image, const std::function<void()>& block_written);

  static size_t BlockCount(ByteView image) {
    return AlignUp(image.size(), kBlockSize) / kBlockSize;
  }

 private:
  struct IntactSlot {
    size_t index;
    uint32_t generation;
    ByteView image;
  };

  MutableByteView Slot(size_t index) const;
  Result<IntactSlot> CheckSlot(size_t index) const;
  Result<IntactSlot> CurrentSlot() const;

  MutableByteView chip_;
};

}  // namespace vorq::board
