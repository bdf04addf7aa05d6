#include "reference_board/service/stack_gauge.h"

#include <algorithm>

#include "base/bytes.h"
#include "uefi/abi/system_table.h"
#include "uefi/hob.h"

namespace vorq::board {
namespace {

constexpr uint64_t kPaint = 0x5A17'C0DE'5A17'C0DE;
// Left unpainted below the painter, which still calls and returns there.
constexpr size_t kPainterRoom = 4 * kKiB;

}  // namespace

// An interrupt while the paint is laid only leaves a trace of stack that it really used.
Result<StackGauge> StackGauge::Paint() {
  const EFI_HOB_HANDOFF_INFO_TABLE* list = TRY(uefi::GetHobList());
  const EFI_HOB_MEMORY_ALLOCATION* stack =
      TRY(uefi::FindMemoryAllocationHob(list->Header, EFI_HOB_MEMORY_ALLOC_STACK_GUID));
  const uint64_t bottom = stack->MemoryBaseAddress + EFI_PAGE_SIZE;
  const uint64_t top = stack->MemoryBaseAddress + stack->MemoryLength;
  volatile uint64_t here = 0;
  const auto position = reinterpret_cast<uint64_t>(&here);
  if (position < bottom + kPainterRoom || position >= top) return EFI_NOT_FOUND;

  // NOLINTNEXTLINE(performance-no-int-to-ptr): the range comes from the firmware's own list.
  auto* const words = reinterpret_cast<uint64_t*>(bottom);
  std::fill(words, words + (position - kPainterRoom - bottom) / sizeof(uint64_t), kPaint);
  return StackGauge({words, (top - bottom) / sizeof(uint64_t)});
}

StackGauge::Reading StackGauge::Read() const {
  const auto worn = std::ranges::find_if(stack_, [](uint64_t word) { return word != kPaint; });
  return {stack_.size_bytes() + EFI_PAGE_SIZE,
          static_cast<uint64_t>(stack_.end() - worn) * sizeof(uint64_t)};
}

}  // namespace vorq::board
