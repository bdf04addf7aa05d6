#include "reference_board/setup_forms/setup_forms.h"

#include "base/build_settings.h"
#include "base/format.h"
#include "forms/setup.h"
#include "reference_board/common/system_facts.h"
#include "reference_board/setup_forms/maintenance.h"
#include "reference_board/setup_forms/profile.h"
#include "reference_board/setup_forms/stores.h"

namespace vorq::board {
namespace {

namespace field = forms::setup::field;
namespace question = forms::setup::question;
namespace text = forms::setup::text;

constexpr uint64_t kTunerAuto = 0;
constexpr uint64_t kBiasExtreme = 3;
constexpr uint64_t kTrainingFull = 1;

Result<EFI_BROWSER_ACTION_REQUEST> OnChanging(const FormOwner::Call& call) {
  if (call.question == question::kPerformanceBias && call.value == kBiasExtreme &&
      TRY(ReadEditedField(field::kOvervoltage)) == 0) {
    return EFI_UNSUPPORTED;
  }
  return EFI_BROWSER_ACTION_REQUEST_NONE;
}

}  // namespace

EFI_STATUS SetupForms::Start() {
  TRY(CreateSettings());
  TRY(Publish(forms::setup::kFormsetGuid, forms::setup::kPackageList));
  DescribeSystem();
  return EFI_SUCCESS;
}

Result<String> SetupForms::ExtractConfig(StringView request) { return ReadStore(request); }

EFI_STATUS SetupForms::RouteConfig(StringView configuration) { return WriteStore(configuration); }

Result<EFI_BROWSER_ACTION_REQUEST> SetupForms::OnChange(const Call& call) {
  if (call.action == EFI_BROWSER_ACTION_CHANGING) return OnChanging(call);
  switch (call.question) {
    case question::kOverclockTuner:
      if (call.value != kTunerAuto) break;
      TRY(ResetEditedField(field::kBaseClock));
      TRY(ResetEditedField(field::kCoreRatio));
      break;
    case question::kMemoryTraining:
      if (call.value == kTrainingFull) return EFI_BROWSER_ACTION_REQUEST_SUBMIT;
      break;
    case question::kKestoProfile: TRY(OpenProfilePage()); break;
    case question::kMaintenanceTask: TRY(OnMaintenanceRow(hii_handle(), call.value)); break;
    case question::kLeaveToFrontPage: return EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT;
    default: break;
  }
  return EFI_BROWSER_ACTION_REQUEST_NONE;
}

// A fact that cannot be had keeps the "N/A" of its form.
void SetupForms::DescribeSystem() const {
  SetText(text::kBoardModel, Widen(settings::kBoardModel));
  SetText(text::kBiosVersion, Format(u"%a%a", settings::kVersionMajor, settings::kVersionMinor));
  SetText(text::kBuildDate, Widen(settings::kBuildDate));
  if (const String name = ReadProcessorName(); !name.empty()) SetText(text::kProcessor, name);
  if (const Result<uint64_t> bytes = MeasureInstalledMemory()) {
    SetText(text::kTotalMemory, Format(u"%ld MB", *bytes / kMiB));
  }
}

}  // namespace vorq::board
