// What the rows of the lists do: boot, launch, run an action of the setup, or prepare a sub-form.
#include "engine/driver_health.h"
#include "engine/engine.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "post/boot/boot_menu.h"
#include "post/boot/launch.h"
#include "post/legacy/device_order.h"
#include "post/post.h"
#include "post/security/hdd_setup.h"
#include "screens/dialogs/confirm_dialog.h"
#include "screens/dialogs/saving.h"
#include "screens/model/item_passes.h"
#include "screens/model/show_page.h"
#include "screens/rows/special_rows.h"
#include "screens/session/boot_attempt.h"
#include "screens/session/screens.h"
#include "screens/session/session.h"

namespace vorq::screens {
namespace {

struct SetupAction {
  uint16_t number;  // What the row's condition compares with.
  void (*run)(Session& session);
};

constexpr SetupAction kSetupActions[] = {
    {0x01, ConfirmSaveAndExit},           {0x02, ConfirmExitWithoutSaving},
    {0x03, ConfirmSaveChanges},           {0x04, ConfirmLoadPreviousValues},
    {0x05, ConfirmLoadOptimizedDefaults}, {0x06, ConfirmSaveUserDefaults},
    {0x07, ConfirmRestoreUserDefaults},   {0x09, OpenSaveDialog},
    {0x0A, ConfirmResetWithoutSaving},    {0x27, RunKivFlash},
};

constexpr char16_t kPathSeparator = u'|';

void RunSetupAction(Session& session, uint16_t number) {
  for (const SetupAction& action : kSetupActions) {
    if (action.number == number) action.run(session);
  }
}

// Nothing is started with settings that only a reset puts into effect, or while booting is
// blocked. Otherwise this is the status of `launch`.
template <typename Launch>
std::optional<EFI_STATUS> AttemptBoot(Session& session, const Launch& launch) {
  if (session.engine().values().reset_needed()) {
    ConfirmSaveAndReset(session);
    return std::nullopt;
  }
  post::Post& post = session.post();
  if (post.setup_only_mode) return std::nullopt;
  EFI_STATUS status = EFI_SUCCESS;
  {
    const BootAttempt attempt(post);
    status = launch();
  }
  RefreshSetupScreens(session);
  ShowCurrentScreen(session);
  return status;
}

EFI_STATUS LaunchApplication(post::Post& post, const SpecialControlRow& row) {
  EFI_STATUS status = EFI_NOT_FOUND;
  if ((row.flags & kSpecialLaunchByProtocol) != 0) {
    status = post::BootFromProtocolHandles(post, EFI_GUID(row.variable_guid));
  }
  if ((row.flags & kSpecialLaunchByPath) == 0) return status;
  const String paths = Utf16FromBytes(BytesOf(row.text));
  for (const StringView path : Split(paths, kPathSeparator)) {
    if (Failed(status) && !path.empty()) status = post::BootFromRemovableMedia(post, path);
  }
  return status;
}

void SelectLegacyGroup(post::Post& post, uint16_t entry) {
  const post::BootOptionEntry* group = post::SelectBbsBootOption(post.boot_options(), entry);
  const auto devices = static_cast<uint16_t>(group != nullptr ? group->devices.size() : 0);
  post.cache().WriteVariableByIndex(engine::kVarIndexLegacyGroupDeviceCount, BytesOf(devices));
}

bool ActByKind(Session& session, engine::ControlRecord& control, ListKind kind, uint16_t entry) {
  post::Post& post = session.post();
  engine::Engine& engine = session.engine();
  switch (kind) {
    case ListKind::BootOptions:
      AttemptBoot(session, [&post, entry] { return post::BootBootMenuEntry(post, entry); });
      return true;
    case ListKind::SetupActions: RunSetupAction(session, entry); return true;
    case ListKind::OwnerEntries:
      engine::NotifyQuestionChanged(engine, control.hii_handle, control.question_id, entry);
      return false;
    case ListKind::LegacyGroups: SelectLegacyGroup(post, entry); return false;
    case ListKind::SecuredDrives:
      post::SelectHddSecurityDevice(post.hdd_security(), entry);
      engine.values().cache.RefreshCachedVariable(engine::kVarIndexHddSecurity);
      return false;
    case ListKind::DriverHealth: engine::UpdateDriverHealthCount(engine, entry); return false;
    case ListKind::ControllerHealth:
      engine::ProcessDriverHealthAction(engine, control, entry);
      return false;
    default: return false;
  }
}

}  // namespace

bool ActivateSpecialControl(Session& session, engine::ControlRecord& control) {
  post::Post& post = session.post();
  const std::optional<engine::EqIdCondition> condition =
      engine::FindEqIdCondition(session.engine(), control);
  if (!condition) return false;
  const SpecialControlRow& row = *condition->row;
  if ((row.flags & kSpecialActByKind) != 0 &&
      ActByKind(session, control, static_cast<ListKind>(row.list_kind), condition->value)) {
    return true;
  }
  if ((row.flags & (kSpecialLaunchByProtocol | kSpecialLaunchByPath)) == 0) return false;
  const std::optional<EFI_STATUS> status =
      AttemptBoot(session, [&post, &row] { return LaunchApplication(post, row); });
  if (status && Failed(*status)) ShowSecureBootWarning(session);
  return true;
}

}  // namespace vorq::screens
