// Tries the freestanding runtime, which no native test runs, and ends by exhausting memory.

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <map>
#include <numeric>

#include "base/buffer.h"
#include "reference_board/common/log.h"
#include "uefi/event.h"
#include "uefi/image_main.h"

namespace vorq {
namespace {

constexpr size_t kTooMuch = 4096 * kMiB;

bool MovesOverlappingBytes() {
  constexpr size_t kSpan = 200;
  for (size_t size = 0; size < kSpan / 2; ++size) {
    for (size_t to = 0; to < kSpan / 2; ++to) {
      Bytes bytes(kSpan);
      std::iota(bytes.begin(), bytes.end(), 0);
      std::memmove(&bytes[to], &bytes[kSpan / 4], size);
      for (size_t i = 0; i < kSpan; ++i) {
        if (bytes[i] != (i >= to && i < to + size ? i - to + kSpan / 4 : i)) return false;
      }
    }
  }
  return true;
}

// Blocks of every size class and beyond keep their contents while a timer allocates too.
bool HeapSurvivesInterruption() {
  constexpr size_t kSlots = 97;
  constexpr size_t kLargest = 1500;
  constexpr int kInterruptions = 20;
  struct Churn {
    void Step() {
      Bytes& block = blocks[++steps % kSlots];
      for (const uint8_t byte : block) intact &= byte == static_cast<uint8_t>(block.size());
      const size_t size = steps * kSlots % kLargest;
      block = Bytes(size, size);
      intact &= reinterpret_cast<uintptr_t>(block.data()) % alignof(std::max_align_t) == 0;
    }
    std::map<size_t, Bytes> blocks;
    size_t steps = 0;
    bool intact = true;
  };
  Churn foreground;
  Churn background;
  volatile int ticks = 0;
  const Result<uefi::Event> timer = uefi::CreateTimerEvent(TimerPeriodic, 1, [&] {
    for (size_t i = 0; i < kSlots; ++i) background.Step();
    ticks = ticks + 1;
  });
  while (timer && ticks < kInterruptions) foreground.Step();
  return timer && foreground.intact && background.intact;
}

[[gnu::noipa]] void JumpBack(jmp_buf place) { longjmp(place, 0); }

bool Jumps() {
  jmp_buf place;
  if (setjmp(place) == 1) return true;
  JumpBack(place);
  return false;
}

bool Calculates() {
  const volatile double half = 0.5;
  return std::abs(std::sin(std::asin(half)) - half) < 1e-9 && std::pow(half, -3) == 8;
}

EFI_STATUS Probe() {
  board::Log(u"runtime: move %d, heap %d, jump %d, maths %d, buffer %r", MovesOverlappingBytes(),
             HeapSurvivesInterruption(), Jumps(), Calculates(),
             Buffer::Allocate(kTooMuch).Status());
  board::Log(u"runtime: got %p", reinterpret_cast<uintptr_t>(Bytes(kTooMuch).data()));
  return EFI_SUCCESS;
}

}  // namespace
}  // namespace vorq

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) { return vorq::Probe(); }
