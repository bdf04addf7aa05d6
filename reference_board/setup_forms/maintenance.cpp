#include "reference_board/setup_forms/maintenance.h"

#include "base/byte_writer.h"
#include "contracts/setup_services.h"
#include "contracts/setup_variable.h"
#include "forms/setup.h"
#include "reference_board/common/log.h"
#include "uefi/protocol.h"
#include "uefi/variable.h"

namespace vorq::board {
namespace {

namespace text = forms::setup::text;

// Each task deletes one variable, once the user has agreed.
struct Task {
  StringId prompt;
  StringId help;
  uefi::VariableKey variable;
};
constexpr Task kTasks[] = {
    {text::kClearChangeHistory,
     text::kClearChangeHistoryHelp,
     {u"BiosEventLog", "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid}},
    {text::kForgetFanCalibration,
     text::kForgetFanCalibrationHelp,
     {u"FanCalibrateFlag", SetupVariable::kGuid}},
};

EFI_STATUS PublishTasks(EFI_HII_HANDLE strings) {
  constexpr forms::FormVariable kList = forms::setup::variable::kMaintenanceTasks;
  ByteWriter list;
  list.U16(std::size(kTasks));
  for (const Task& task : kTasks) list.Write(OwnerEntry{strings, task.prompt, task.help});
  return uefi::WriteVariable({kList.name, kList.guid}, kList.attributes, list.View());
}

EFI_STATUS RunTask(EFI_HII_HANDLE strings, const Task& task) {
  constexpr uint8_t kYes = 0;
  const auto* services = TRY(uefi::LocateProtocol<SetupServicesProtocol>());
  const SetupServicesMessageIds question = {0, task.prompt, strings, task.help};
  const uint8_t button = services->ShowPostMessageBoxByIds(&question, PostBoxType::YesNo);
  Log(u"forms: maintenance answer %d", button);
  return button == kYes ? uefi::DeleteVariable(task.variable) : EFI_SUCCESS;
}

}  // namespace

EFI_STATUS OnMaintenanceRow(EFI_HII_HANDLE strings, uint64_t row) {
  if (row == OwnerEntry::kListRequest) return PublishTasks(strings);
  return row < std::size(kTasks) ? RunTask(strings, kTasks[row]) : EFI_INVALID_PARAMETER;
}

}  // namespace vorq::board
