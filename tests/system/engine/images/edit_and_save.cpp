// Enters setup's engine over the board's database and every form set present, changes a setting in
// each kind of store, saves, and logs the values that it found and the outcome.
#include "engine/defaults.h"
#include "engine/engine.h"
#include "engine/form_browser.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/options.h"
#include "engine/forms/page_set.h"
#include "engine/hii_context.h"
#include "engine/hooks.h"
#include "engine/save.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "forms/adapter.h"
#include "forms/setup.h"
#include "reference_board/common/board_events.h"
#include "support/plain_post.h"
#include "tests/system/harness/run_at_signal.h"
#include "uefi/event.h"
#include "uefi/protocol.h"

namespace vorq::engine {
namespace {

using board::Log;

// Adds 1 to the question's value, as the screens would.
void Raise(StringView name, const EFI_GUID& formset, uint16_t question_id) {
  const ControlRecord& control = *FindQuestion(
      Engine::Get(), question_id, FindPageByFormset(Engine::Get().page_set(), formset).value_or(0));
  const size_t width = GetControlStorageWidth(control);
  const uint64_t found =
      *Values::Get().cache.GetVariableNumber(control.variable_index, control.var_offset, width);
  // Has to come before the write, or the raised value would be kept as the previous one.
  SavePreviousValue(Engine::Get(), &control);
  EFI_STATUS status = Values::Get().cache.SetVariableNumber(control.variable_index,
                                                            control.var_offset, width, found + 1);
  // For an interactive question the status logged is that of the callback, and no longer that of
  // the write.
  if (control.interactive())
    status = RunControlCallback(Engine::Get(), control, CallbackKind::Change);
  Log(u"edit: %s was %d: %r", name, found, status);
}

// TRY leaves at the first failure, so nothing is saved unless all the steps before have worked.
// The engine is declared after the hooks, `hii` and `post`, and is therefore destroyed before
// them.
EFI_STATUS EditAndSave() {
  namespace setup = forms::setup;
  const HookTable no_hooks;
  const Hooks hooks(no_hooks);
  HiiContext hii;
  TRY(hii.LocateProtocols());
  test::PlainPost post;
  // The database starts with a GUID, which is not part of the blob to be indexed.
  Engine running(TRY(IndexSetupDataBlob(ByteView(setup::kDatabase).subspan(sizeof(EFI_GUID)))),
                 post, hii);
  // The form browsers already present are removed before this engine's own is installed.
  RemoveOtherFormBrowsers();
  const auto installed = TRY(uefi::InstalledProtocol::Install(running.form_browser().protocol()));
  // Comes before the edits, which read their starting values from the cache.
  TRY(ReinitializeVariables(Engine::Get()));

  Raise(u"WakeHour", setup::kFormsetGuid, setup::question::kWakeHour);
  Raise(u"PerformanceBias", setup::kFormsetGuid, setup::question::kPerformanceBias);
  Raise(u"CpuFanProfile", setup::kFormsetGuid, setup::question::kCpuFanProfile);
  // This question belongs to the adapter's form set, while the three above are in setup's own.
  Raise(u"VlanId", forms::adapter::kFormsetGuid, forms::adapter::question::kVlanId);
  TRY(SaveUserDefaults(running));
  return SaveChangesNoPrompt(running);
}

void Run() {
  // Run is started by a signal, so the level is set for as long as the edits and the callbacks of
  // form owners last.
  const uefi::ScopedTpl level_of_setup(TPL_APPLICATION);
  // A failure in any step wrapped in TRY also ends up as the status in this line.
  Log(u"edit: saved: %r", EditAndSave());
}

}  // namespace
}  // namespace vorq::engine

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::RunAtSignal<vorq::board::kBeforePostMain, vorq::engine::Run>();
}
