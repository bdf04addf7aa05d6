#include "reference_board/platform_checks/platform_checks.h"

#include "contracts/key_code_input.h"
#include "reference_board/common/log.h"
#include "reference_board/common/settings.h"
#include "uefi/firmware.h"

namespace vorq::board {
namespace {

constexpr StringView kFindingSetting = u"post_check";

}  // namespace

EFI_STATUS PlatformChecks::Start() {
  if (Setting(kFindingSetting)) {
    data_.RunChecks = RunChecks;
    installed_.push_back(TRY(uefi::InstalledProtocol::Install(data_)));
    installed_.push_back(TRY(uefi::InstalledProtocol::Install(report_)));
  }
  if (NumberSetting(u"fast_boot") != 0) {
    policy_.enabled = 1;
    installed_.push_back(TRY(uefi::InstalledProtocol::Install(policy_)));
  }
  return EFI_SUCCESS;
}

void PlatformChecks::RunChecks() {
  const String finding = Setting(kFindingSetting).value_or(u"");
  Get().data_.has_warning = finding == u"warning" ? 1 : 0;
  Get().data_.has_error = finding == u"error" ? 1 : 0;
}

EFI_STATUS PlatformChecks::Collect(PostCheckData* data) {
  Log(u"platform checks: warning %d, error %d", data->has_warning, data->has_error);
  return EFI_SUCCESS;
}

EFI_STATUS PlatformChecks::Ask(uint8_t* enter_setup) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = uefi::SystemTable().ConOut;
  out->OutputString(out, Get().data_.has_error != 0 ? u"\r\nThe CPU fan does not turn.\r\n"
                                                    : u"\r\nThe clock battery is weak.\r\n");
  out->OutputString(out, u"Press F1 to run setup, or any other key to go on.\r\n");
  *enter_setup = TRY(PollUntilKey()).scan_code == SCAN_F1 ? 1 : 0;
  return EFI_SUCCESS;
}

}  // namespace vorq::board
