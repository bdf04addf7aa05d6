#include "reference_board/service/memory_gauge.h"

#include <algorithm>

#include "uefi/event.h"
#include "uefi/firmware.h"

namespace vorq::board {
namespace {

constexpr size_t kLargestMap = 128 * kKiB;
// Reading the memory map is slow, so only allocations of this size are followed by a sample.
constexpr size_t kSampledAllocation = 64 * kKiB;

}  // namespace

MemoryGauge::MemoryGauge() : map_(kLargestMap) {
  allocate_.Apply(uefi::BootServices().AllocatePool, [](auto type, auto size, auto buffer) {
    const EFI_STATUS status = Get().allocate_.Original()(type, size, buffer);
    if (size >= kSampledAllocation) Get().Sample();
    return status;
  });
  uefi::UpdateTableCrc(uefi::BootServices().Hdr);
}

MemoryGauge::~MemoryGauge() {
  allocate_.Undo();
  uefi::UpdateTableCrc(uefi::BootServices().Hdr);
}

MemoryGauge::Reading MemoryGauge::Read() {
  const uint64_t now = Sample();
  return {now, std::exchange(fewest_free_bytes_, now)};
}

uint64_t MemoryGauge::Sample() {
  const uefi::ScopedTpl undivided(TPL_NOTIFY);
  size_t size = map_.size();
  size_t key = 0;
  size_t stride = 0;
  uint32_t version = 0;
  auto* map = reinterpret_cast<EFI_MEMORY_DESCRIPTOR*>(map_.data());
  Require(Succeeded(uefi::BootServices().GetMemoryMap(&size, map, &key, &stride, &version)),
          "the memory map cannot be read");

  uint64_t free_bytes = 0;
  for (size_t offset = 0; offset < size; offset += stride) {
    const EFI_MEMORY_DESCRIPTOR range = *ReadAt<EFI_MEMORY_DESCRIPTOR>(map_, offset);
    if (range.Type == EfiConventionalMemory) free_bytes += range.NumberOfPages * EFI_PAGE_SIZE;
  }
  fewest_free_bytes_ = std::min(fewest_free_bytes_, free_bytes);
  return free_bytes;
}

}  // namespace vorq::board
