#include "reference_board/service/frame_unit.h"

#include <algorithm>
#include <array>
#include <vector>

#include "uefi/abi/graphics.h"
#include "uefi/hardware.h"
#include "uefi/protocol.h"

namespace vorq::board {
namespace {

constexpr size_t kWidth = 1024;
constexpr size_t kHeight = 768;
constexpr size_t kRuns = 9;
constexpr uint32_t kTranslucentColor = 0x80204060;  // Premultiplied.

using Frame = std::vector<uint32_t>;

[[gnu::noipa]] void Blend(const uint32_t* source, uint32_t* target, size_t count) {
  constexpr uint32_t kEvenBytes = 0x00FF00FF;
  constexpr int kByteBits = 8;
  constexpr int kAlphaShift = 24;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t keep = (1U << kByteBits) - (source[i] >> kAlphaShift);
    const uint32_t even = ((target[i] & kEvenBytes) * keep >> kByteBits) & kEvenBytes;
    const uint32_t odd = ((target[i] >> kByteBits & kEvenBytes) * keep) & ~kEvenBytes;
    target[i] = source[i] + (even | odd);
  }
}

}  // namespace

Result<uint64_t> MeasureFrameUnit() {
  auto* display = TRY(uefi::LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>());
  const Frame source(kWidth * kHeight, kTranslucentColor);
  Frame target(source.size());
  Frame screen(source.size());
  const auto transfer = [&](EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation) {
    auto* pixels = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(screen.data());
    return display->Blt(display, pixels, operation, 0, 0, 0, 0, kWidth, kHeight, 0);
  };
  TRY(transfer(EfiBltVideoToBltBuffer));

  std::array<uint64_t, kRuns> times = {};
  for (uint64_t& time : times) {
    const uint64_t start = uefi::Hardware::Get().ReadTimeStamp();
    Blend(source.data(), target.data(), source.size());
    TRY(transfer(EfiBltBufferToVideo));
    time = uefi::Hardware::Get().ReadTimeStamp() - start;
  }
  std::sort(times.begin(), times.end());
  return times[kRuns / 2];
}

}  // namespace vorq::board
