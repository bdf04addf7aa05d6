#include "reference_board/common/flash_store.h"

#include <algorithm>

#include "uefi/firmware.h"

namespace vorq::board {
namespace {

constexpr size_t kSlotCount = 2;
constexpr uint32_t kSignature = 0x53465156;  // "VQFS"
constexpr uint8_t kErased = 0xFF;

// A half-written header is harmless: it fails the CRC, or describes an image that is complete.
struct SlotHeader {
  uint32_t signature;
  uint32_t generation;
  uint32_t image_size;
  uint32_t image_crc;
};

Result<uint32_t> Crc32(ByteView bytes) {
  uint32_t crc = 0;
  TRY(uefi::BootServices().CalculateCrc32(bytes.data(), bytes.size(), &crc));
  return crc;
}

void Erase(MutableByteView block) { std::fill(block.begin(), block.end(), kErased); }

}  // namespace

Result<ByteView> FlashStore::CurrentImage() const { return TRY(CurrentSlot()).image; }

EFI_STATUS FlashStore::Rewrite(ByteView image, const std::function<void()>& block_written) {
  const Result<IntactSlot> current = CurrentSlot();
  const MutableByteView slot = Slot(current ? (current->index + 1) % kSlotCount : 0);
  const MutableByteView area = TRY(Slice(slot, kBlockSize, BlockCount(image) * kBlockSize));
  const SlotHeader header = {kSignature, current ? current->generation + 1 : 1,
                             static_cast<uint32_t>(image.size()), TRY(Crc32(image))};

  Erase(slot.first(kBlockSize));
  for (size_t offset = 0; offset < image.size(); offset += kBlockSize) {
    const MutableByteView block = area.subspan(offset, kBlockSize);
    Erase(block);
    CopyBytes(block, image.subspan(offset));
    block_written();
  }
  if (TRY(Crc32(area.first(image.size()))) != header.image_crc) return EFI_DEVICE_ERROR;
  return WriteAt(slot, 0, header);
}

MutableByteView FlashStore::Slot(size_t index) const {
  const size_t size = chip_.size() / kSlotCount;
  return chip_.subspan(index * size, size);
}

Result<FlashStore::IntactSlot> FlashStore::CheckSlot(size_t index) const {
  const ByteView slot = Slot(index);
  const SlotHeader header = TRY(ReadAt<SlotHeader>(slot));
  const Result<ByteView> image = Slice(slot, kBlockSize, header.image_size);
  if (header.signature != kSignature || !image || TRY(Crc32(*image)) != header.image_crc) {
    return EFI_VOLUME_CORRUPTED;
  }
  return IntactSlot{index, header.generation, *image};
}

Result<FlashStore::IntactSlot> FlashStore::CurrentSlot() const {
  const Result<IntactSlot> first = CheckSlot(0);
  const Result<IntactSlot> second = CheckSlot(1);
  if (first && second) return first->generation >= second->generation ? first : second;
  return first ? first : second;
}

}  // namespace vorq::board
