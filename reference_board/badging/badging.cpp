#include "reference_board/badging/badging.h"

#include "contracts/engine_setup_record.h"
#include "uefi/firmware_volume.h"
#include "uefi/variable.h"

namespace vorq::board {
namespace {

constexpr EFI_GUID kBadgeFile = "5A1C7E92-0B46-4D83-9F27-C4E8613DA5B0"_guid;
constexpr size_t kMargin = 24;

bool IsNativeResolution() {
  const auto record =
      uefi::ReadVariableAs<EngineSetupRecord>({EngineSetupRecord::kName, EngineSetupRecord::kGuid});
  return record && record->logo_mode == LogoMode::NativeResolution;
}

}  // namespace

EFI_STATUS Badging::Start() {
  installed_ = TRY(uefi::InstalledProtocol::Install(protocol_));
  return EFI_SUCCESS;
}

EFI_STATUS Badging::GetImage(OemBadgingProtocol* /*self*/, uint32_t* instance, BadgeFormat* format,
                             uint8_t** data, size_t* size, Placement* placement, size_t* x,
                             size_t* y) {
  if (*instance > 0 || IsNativeResolution()) return EFI_NOT_FOUND;
  uefi::PoolBytes picture = TRY(uefi::ReadRawSectionFromFv(kBadgeFile));
  ++*instance;
  *format = BadgeFormat::Jpeg;
  *size = picture.size();
  *data = picture.Release();
  *placement = Placement::RightBottom;
  *x = kMargin;
  *y = kMargin;
  return EFI_SUCCESS;
}

}  // namespace vorq::board
