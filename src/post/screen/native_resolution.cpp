#include "post/screen/native_resolution.h"

#include "post/post.h"
#include "post/screen/post_display.h"
#include "post/security/passwords.h"
#include "uefi/display_device.h"
#include "uefi/graphics_mode.h"

namespace vorq::post {
namespace {

constexpr gfx::Size kFallbackResolution = {1024, 768};

constexpr size_t kEdidBlockSize = 128;
constexpr size_t kEdidFeatures = 24;
constexpr uint8_t kHasPreferredTiming = 0x02;
// In the first detailed timing. Two bytes on, the high nibble holds a number's bits 8-11.
constexpr size_t kEdidActiveWidth = 56;
constexpr size_t kEdidActiveHeight = 59;

std::optional<gfx::Size> PreferredResolution(const EFI_EDID_ACTIVE_PROTOCOL& monitor) {
  if (!monitor.Edid || monitor.SizeOfEdid < kEdidBlockSize) return std::nullopt;
  const uint8_t* edid = monitor.Edid;
  const auto number_at = [edid](size_t offset) {
    return edid[offset] | edid[offset + 2] >> 4 << 8;
  };
  const gfx::Size size = {number_at(kEdidActiveWidth), number_at(kEdidActiveHeight)};
  if ((edid[kEdidFeatures] & kHasPreferredTiming) == 0 || size.IsEmpty()) return std::nullopt;
  return size;
}

enum class Suitability : uint8_t { None, Fallback, SameProportions, Exact };

Suitability Rate(gfx::Size mode, std::optional<gfx::Size> preferred) {
  if (mode == preferred) return Suitability::Exact;
  if (preferred && mode.width * preferred->height == mode.height * preferred->width) {
    return Suitability::SameProportions;
  }
  return mode == kFallbackResolution ? Suitability::Fallback : Suitability::None;
}

// The last of the most suitable modes.
std::optional<uint32_t> ChooseMode(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics,
                                   std::optional<gfx::Size> preferred) {
  std::optional<uint32_t> chosen;
  Suitability best = Suitability::Fallback;
  for (uint32_t mode = 0; mode < graphics->Mode->MaxMode; ++mode) {
    const auto size = QueryModeResolution(graphics, mode);
    if (!size || Rate(*size, preferred) < best) continue;
    best = Rate(*size, preferred);
    chosen = mode;
  }
  return chosen;
}

}  // namespace

LogoMode ReadLogoMode(engine::VariableCache& cache) {
  std::optional<EngineSetupRecord> record = ReadPasswordRecord(cache);
  const LogoMode mode = record ? record->logo_mode : LogoMode::Text;
  WipeRecord(record);
  return mode;
}

void ApplyNativeResolutionMode(Post& post) {
  const Result<EFI_HANDLE> display = uefi::FindDisplayDevice();
  if (!display) return;

  std::optional<gfx::Size> preferred;
  if (const auto* monitor = uefi::FindProtocol<EFI_EDID_ACTIVE_PROTOCOL>(*display)) {
    if (ReadLogoMode(post.cache()) != LogoMode::NativeResolution)
      return post.display().ClearGraphicsScreen();
    preferred = PreferredResolution(*monitor);
  }

  auto* graphics = uefi::FindProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(*display);
  if (const auto mode = ChooseMode(graphics, preferred)) {
    uefi::SetGraphicsMode(*graphics, *mode);
    post.display().ClearGraphicsScreen();
  }
}

}  // namespace vorq::post
