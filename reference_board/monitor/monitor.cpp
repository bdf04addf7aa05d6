#include "reference_board/monitor/monitor.h"

#include <numeric>

#include "base/byte_writer.h"
#include "reference_board/common/settings.h"
#include "uefi/display_device.h"

namespace vorq::board {
namespace {

constexpr uint64_t kUsualWidth = 1920;
constexpr uint64_t kUsualHeight = 1080;

constexpr size_t kBlockSize = 128;
constexpr uint64_t kHeader = 0x00FF'FFFF'FFFF'FF00;
constexpr size_t kIdentitySize = 10;
constexpr uint8_t kVersion = 1;
constexpr uint8_t kRevision = 3;
constexpr uint8_t kDigitalInput = 0x80;
constexpr size_t kFeaturesOffset = 24;
constexpr uint8_t kHasPreferredTiming = 0x02;
constexpr size_t kFirstTimingOffset = 54;

constexpr uint64_t kHorizontalBlanking = 160;
constexpr uint64_t kVerticalBlanking = 32;
constexpr uint64_t kRefreshRate = 60;
constexpr uint64_t kPixelClockUnit = 10'000;

void PadTo(ByteWriter& edid, size_t offset) { edid.Zeros(offset - edid.Size()); }

// The low bytes of both numbers, then their high nibbles in one byte.
void WriteExtent(ByteWriter& edid, uint64_t active, uint64_t blanking) {
  edid.U8(active).U8(blanking).U8(active >> 8 << 4 | blanking >> 8);
}

Bytes MakeEdid(uint64_t width, uint64_t height) {
  ByteWriter edid;
  edid.U64(kHeader).Zeros(kIdentitySize).U8(kVersion).U8(kRevision).U8(kDigitalInput);
  PadTo(edid, kFeaturesOffset);
  edid.U8(kHasPreferredTiming);
  PadTo(edid, kFirstTimingOffset);
  edid.U16((width + kHorizontalBlanking) * (height + kVerticalBlanking) * kRefreshRate /
           kPixelClockUnit);
  WriteExtent(edid, width, kHorizontalBlanking);
  WriteExtent(edid, height, kVerticalBlanking);
  PadTo(edid, kBlockSize - 1);
  const ByteView summed = edid.View();
  return edid.U8(-std::accumulate(summed.begin(), summed.end(), 0)).Take();
}

}  // namespace

EFI_STATUS Monitor::Start() {
  EFI_HANDLE display = TRY(uefi::FindDisplayDevice());
  edid_ = MakeEdid(NumberSetting(u"monitor_width", kUsualWidth),
                   NumberSetting(u"monitor_height", kUsualHeight));
  protocol_ = {static_cast<uint32_t>(edid_.size()), edid_.data()};
  installed_ = TRY(uefi::InstalledProtocol::Install(protocol_, display));
  return EFI_SUCCESS;
}

}  // namespace vorq::board
