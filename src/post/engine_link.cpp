#include "post/engine_link.h"

#include "post/boot/main_flow.h"
#include "post/legacy/bbs_table.h"
#include "post/legacy/device_order.h"
#include "post/post.h"
#include "post/screen/post_screen.h"
#include "post/security/passwords.h"

namespace vorq::post {
namespace {

std::optional<engine::LegacyOptionState> LegacyStateOf(const BootOptionEntry* option) {
  if (option == nullptr || !option->IsLegacy()) return std::nullopt;
  engine::LegacyOptionState state;
  state.group_offset = option->group_offset;
  for (const BbsDeviceEntry& device : option->devices)
    state.bbs_indices.push_back(device.bbs_index);
  return state;
}

}  // namespace

OptionList& EngineLink::ListOf(engine::OptionList list) const {
  BootOptions& options = post_.boot_options();
  return list == engine::OptionList::Boot ? options.boot : options.drivers;
}

bool EngineLink::HasUserAccessOnly() const { return post_.access_level == AccessLevel::User; }

Bytes EngineLink::EncodePasswordCopy(StringView text, size_t width) {
  return post::EncodePasswordCopy(text, width);
}

bool EngineLink::GraphicalSessionActive() const { return post_.gui_session_active; }

void EngineLink::EnsurePostScreen() {
  if (!post_.screen().started) StartPostScreen(post_);
}

EFI_STATUS EngineLink::RunNestedSetup() {
  bool& requested = post_.enter_setup_requested;
  const ScopedValue keep_request(requested, requested);
  StopPostTimer(post_);
  return RunSetupSession(post_);
}

std::vector<engine::OptionState> EngineLink::Options(engine::OptionList list) const {
  std::vector<engine::OptionState> states;
  for (const BootOptionEntry& entry : ListOf(list).entries) {
    states.push_back({entry.number, entry.attributes});
  }
  return states;
}

uint16_t EngineLink::PlaceholderNumber(engine::OptionList list) const {
  return ListOf(list).placeholder;
}

void EngineLink::SetAttributes(engine::OptionList list, const engine::OptionState& option) {
  if (BootOptionEntry* entry = ListOf(list).Find(option.number)) {
    entry->attributes = option.attributes;
  }
}

EFI_STATUS EngineLink::DeleteRemovedOptions() {
  BootOptions& options = post_.boot_options();
  const EFI_STATUS boot = options.boot.DeleteRemovedVariables();
  const EFI_STATUS drivers = options.drivers.DeleteRemovedVariables();
  return Failed(boot) ? boot : drivers;
}

void EngineLink::RestoreRemovedOptions() { post_.boot_options().RestoreRemoved(); }

std::optional<engine::LegacyOptionState> EngineLink::FindLegacyOption(uint16_t number) const {
  return LegacyStateOf(post_.boot_options().boot.Find(number));
}

std::optional<engine::LegacyOptionState> EngineLink::CurrentBbsBootOption() const {
  return LegacyStateOf(post::CurrentBbsBootOption(post_.boot_options()));
}

void EngineLink::SetGroupOffset(uint16_t number, size_t offset) {
  if (BootOptionEntry* option = post_.boot_options().boot.Find(number)) {
    option->group_offset = offset;
  }
}

Bytes EngineLink::GetBbsDevicePath(uint16_t bbs_index) const {
  const std::optional<uefi::DevicePath> path = BbsTable::Open().ValueOr({}).PathOf(bbs_index);
  return path ? ToVector(path->View()) : Bytes();
}

Bytes EngineLink::ConvertDefaultLegacyDevOrder(ByteView default_order) {
  return post::ConvertDefaultLegacyDevOrder(default_order).value_or(Bytes());
}

Bytes EngineLink::SyncLegacyDevOrderToBootOrder(ByteView source) {
  return post::SyncLegacyDevOrderToBootOrder(post_.boot_options().boot, source).ValueOr({});
}

}  // namespace vorq::post
