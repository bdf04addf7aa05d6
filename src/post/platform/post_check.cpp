#include "post/platform/post_check.h"

#include "contracts/boot_platform.h"
#include "post/boot/boot_flow.h"
#include "post/platform/stored_setup.h"
#include "post/post.h"
#include "post/screen/bgrt.h"
#include "post/screen/post_display.h"
#include "uefi/protocol.h"

namespace vorq::post {
namespace {

constexpr uint8_t kNormalStartAfterPowerLoss = 2;
constexpr uint8_t kReportWaitsForKey = 11;

struct CmosFailFlag {
  uint8_t failed;
  uint8_t unreported;
};
constexpr uefi::VariableKey kCmosFailFlag{u"CMOSfailflag",
                                          "C89DC9C7-5105-472C-A743-B1621E142B41"_guid};

uint8_t Setting(size_t offset) { return ReadStoredSetupByte(offset).ValueOr(0); }

// A boot without setup checks only when it is a fast boot, and then ignores warnings.
void RunChecks(PostCheckData& data, bool no_setup) {
  if (!no_setup || (Setting(SetupVariable::kFastBoot) != 0 &&
                    Setting(SetupVariable::kBootAfterPowerLoss) != kNormalStartAfterPowerLoss)) {
    data.RunChecks();
  }
  if (no_setup) data.has_warning = 0;
}

bool HasReport(const PostCheckData& data, bool no_setup) {
  return data.has_warning == 1 || data.has_error == 1 ||
         (no_setup && Setting(SetupVariable::kPostReportShown) == 1 &&
          Setting(SetupVariable::kPostReportDelay) == kReportWaitsForKey);
}

void ShowReport(Post& post, const PostCheckReportProtocol& report) {
  post.display().ClearGraphicsScreen();
  post.bgrt().ClearBgrtDisplayedStatus();
  uint8_t enter_setup = 0;
  if (report.Ask(&enter_setup) == PostCheckReportProtocol::kEnterSetup || enter_setup == 1) {
    post.enter_setup_requested = true;
    ClearBootFlow(post);
  }
  Result<CmosFailFlag> flag = uefi::ReadVariableAs<CmosFailFlag>(kCmosFailFlag);
  if (flag && flag->unreported == 1) {
    flag->unreported = 0;
    uefi::WriteVariable(kCmosFailFlag, uefi::kStoredRuntime, BytesOf(*flag));
  }
}

}  // namespace

void RunPlatformPostCheck(Post& post) {
  uefi::BroadcastProtocolGuid(boot_signal::kBeforePlatformCheck);
  auto* data = uefi::FindProtocol<PostCheckData>();
  if (data == nullptr) return;
  const bool no_setup = ReadBootFlowVariable() == BootFlow::NoSetup;
  RunChecks(*data, no_setup);
  const auto* report = uefi::FindProtocol<PostCheckReportProtocol>();
  if (report != nullptr && Succeeded(report->Collect(data)) && HasReport(*data, no_setup)) {
    ShowReport(post, *report);
  }
}

}  // namespace vorq::post
