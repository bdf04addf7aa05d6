#include "post/security/hdd_setup.h"

#include "contracts/board_item_control.h"
#include "engine/variable_cache.h"
#include "post/security/hdd_security.h"

namespace vorq::post {
namespace {

using Drive = HddSecurityProtocol;

uint16_t Flag(bool value) { return value ? 1 : 0; }

Result<HddSecuritySetupRecord> ReadCachedConfig(engine::VariableCache& cache) {
  const Bytes value = cache.GetVariableByIndex(engine::kVarIndexHddSecurity);
  if (value.size() < sizeof(HddSecuritySetupRecord)) return EFI_NOT_FOUND;
  return ReadAt<HddSecuritySetupRecord>(value);
}

HddPasswordKind KindOf(const engine::ControlRecord& question) {
  return question.var_offset == offsetof(HddSecuritySetupRecord, user_password)
             ? HddPasswordKind::User
             : HddPasswordKind::Master;
}

// Selects the drive and describes it. Without such a drive the record stays as it is.
void FillHddSecurityConfig(HddSecurity& security, HddSecuritySetupRecord& config, size_t index) {
  security.selected_drive = index;
  const HddSecurityDeviceRecord* record = security.GetHddSecurityDevice(index);
  if (record == nullptr) return;
  if (const Result<uint16_t> status = ReadHddStatus(*record)) {
    config.supported = Flag((*status & Drive::kSupported) != 0);
    config.enabled = Flag((*status & Drive::kEnabled) != 0);
    config.locked = Flag((*status & Drive::kLocked) != 0);
    config.frozen = Flag((*status & Drive::kFrozen) != 0);
  }
  const Result<uint32_t> flags = ReadHddPasswordFlags(*record);
  if (!flags) return;
  config.master_usable = Flag((*flags & Drive::kMasterUsable) != 0);
  config.user_installed = Flag((*flags & Drive::kUserInstalled) != 0);
  config.master_editable =
      Flag(config.locked != 0 || record->unlocked_by_master || config.user_installed == 0);
  if (ReadBoardItemControl().ValueOr({}).mirror_disk_master_password == 1) {
    config.master_usable_copy = config.master_usable;
  }
}

}  // namespace

StringId SelectHddSecurityDevice(HddSecurity& security, size_t index) {
  auto config =
      uefi::ReadVariableAs<HddSecuritySetupRecord>(HddSecuritySetupRecord::kKey).ValueOr({});
  FillHddSecurityConfig(security, config, index);
  uefi::WriteVariable(HddSecuritySetupRecord::kKey, uefi::kVolatile, BytesOf(config));
  const HddSecurityDeviceRecord* record = security.GetHddSecurityDevice(index);
  return record != nullptr ? record->name_id : 0;
}

void RefreshHddSecurityConfig(engine::VariableCache& cache, HddSecurity& security) {
  Result<HddSecuritySetupRecord> config = ReadCachedConfig(cache);
  if (!config) return;
  FillHddSecurityConfig(security, *config, security.selected_drive);
  cache.SetVariableValue(engine::kVarIndexHddSecurity, 0, BytesOf(*config));
}

EFI_STATUS CheckHddPasswordEntry(engine::VariableCache& cache, HddSecurity& security,
                                 const engine::ControlRecord& question,
                                 std::optional<StringView> text) {
  const HddSecuritySetupRecord config = TRY(ReadCachedConfig(cache));
  const HddPasswordKind kind = KindOf(question);
  if (config.enabled == 0 || (kind == HddPasswordKind::Master && config.master_usable == 0)) {
    return EFI_UNSUPPORTED;
  }
  if (!text) return EFI_SUCCESS;
  HddSecurityDeviceRecord* record = security.GetHddSecurityDevice(security.selected_drive);
  const bool taken = record != nullptr && Succeeded(UnlockHddWithPassword(*text, *record, kind));
  return taken ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS SetHddPasswordFromControl(HddSecurity& security, const engine::ControlRecord& question,
                                     StringView text, StringView current) {
  if (question.variable_index != engine::kVarIndexHddSecurity) return EFI_UNSUPPORTED;
  const EFI_STATUS status =
      security.SetHddPassword(security.selected_drive, text, KindOf(question), current);
  return Succeeded(status) || status == EFI_SECURITY_VIOLATION ? status : EFI_ACCESS_DENIED;
}

}  // namespace vorq::post
