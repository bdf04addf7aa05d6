#include "reference_board/common/system_facts.h"

#include <algorithm>
#include <array>

#include "uefi/firmware.h"
#include "uefi/hardware.h"

namespace vorq::board {

String ReadProcessorName() {
  constexpr uint32_t kHighestExtendedLeaf = 0x80000000;
  constexpr uint32_t kFirstBrandLeaf = 0x80000002;
  uefi::Hardware& hardware = uefi::Hardware::Get();
  std::array<uefi::CpuIdResult, 3> brand = {};
  if (hardware.CpuId(kHighestExtendedLeaf).eax < kFirstBrandLeaf + brand.size() - 1) return {};
  for (uint32_t part = 0; part < brand.size(); ++part) {
    brand[part] = hardware.CpuId(kFirstBrandLeaf + part);
  }
  const std::string_view name = AsciiFromBytes(BytesOf(brand));
  return Widen(name.substr(std::min(name.find_first_not_of(' '), name.size())));
}

Result<uint64_t> MeasureInstalledMemory() {
  constexpr size_t kLargestMap = 64 * kKiB;
  // The map leaves out what the chipset keeps for itself, which is less than this.
  constexpr size_t kGranularity = 64 * kMiB;
  Bytes map(kLargestMap);
  size_t size = map.size();
  size_t key = 0;
  size_t stride = 0;
  uint32_t version = 0;
  auto* ranges = reinterpret_cast<EFI_MEMORY_DESCRIPTOR*>(map.data());
  TRY(uefi::BootServices().GetMemoryMap(&size, ranges, &key, &stride, &version));

  uint64_t bytes = 0;
  for (size_t offset = 0; offset < size; offset += stride) {
    const auto range = TRY(ReadAt<EFI_MEMORY_DESCRIPTOR>(map, offset));
    const bool is_memory = range.Type != EfiReservedMemoryType && range.Type < EfiMemoryMappedIO;
    if (is_memory) bytes += range.NumberOfPages * EFI_PAGE_SIZE;
  }
  return AlignUp(bytes, kGranularity);
}

}  // namespace vorq::board
