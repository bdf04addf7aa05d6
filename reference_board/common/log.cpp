#include "reference_board/common/log.h"

#include "uefi/event.h"
#include "uefi/hardware.h"

namespace vorq::board {
namespace {

void Put(unsigned byte) { uefi::Hardware::Get().WritePort8(kDebugPort, byte); }

void PutUtf8(char16_t unit) {
  constexpr char16_t kFirstOfTwoBytes = 0x80;
  constexpr char16_t kFirstOfThreeBytes = 0x800;
  constexpr unsigned kLeadOfTwo = 0xC0;
  constexpr unsigned kLeadOfThree = 0xE0;
  constexpr unsigned kTrail = 0x80;
  constexpr unsigned kTrailBits = 6;
  constexpr unsigned kTrailMask = (1U << kTrailBits) - 1;

  if (unit < kFirstOfTwoBytes) return Put(unit);
  if (unit < kFirstOfThreeBytes) {
    Put(kLeadOfTwo | unit >> kTrailBits);
  } else {
    Put(kLeadOfThree | unit >> 2 * kTrailBits);
    Put(kTrail | (unit >> kTrailBits & kTrailMask));
  }
  Put(kTrail | (unit & kTrailMask));
}

}  // namespace

void LogLine(StringView line) {
  const uefi::ScopedTpl undivided(TPL_HIGH_LEVEL);
  for (const char16_t unit : line) PutUtf8(unit);
  Put('\n');
}

}  // namespace vorq::board
