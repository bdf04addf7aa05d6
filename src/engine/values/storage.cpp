#include "engine/values/storage.h"

#include "engine/config_routing.h"
#include "engine/engine.h"
#include "engine/forms/variable_table.h"
#include "uefi/variable.h"

namespace vorq::engine {
namespace {

// Besides the engine's own variables and those of the driver options, a range of what the setup
// database lists is read and written directly.
constexpr VariableIndex kFirstKeptDatabaseIndex = 47;
constexpr VariableIndex kLastKeptDatabaseIndex = 54;
constexpr VariableIndexSet kEngineKeptIndices =
    VariableIndexSet()
        .WithRange(kVarIndexLanguage, kVarIndexLegacyGroupDeviceCount)
        .WithRange(kVarIndexDriverOptionCount, kVarIndexDeleteDriverOption)
        .WithRange(kFirstKeptDatabaseIndex, kLastKeptDatabaseIndex);
constexpr uint32_t kResetNeededVarstoreId = 0xF017;

uefi::VariableKey KeyOf(const VariableRecord& record) {
  return {NameOf(record), record.vendor_guid};
}

// The record learns the stored attributes: a write with any others would be refused.
Bytes ReadUefiVariable(VariableRecord& record) {
  if (record.attributes == 0) record.attributes = uefi::kStoredRuntime;
  Result<uefi::Variable> variable = uefi::ReadVariable(KeyOf(record));
  if (!variable) return {};
  record.attributes = variable->attributes;
  return std::move(variable->data);
}

}  // namespace

bool IsEngineKeptVariable(VariableIndex index, const VariableRecord& record) {
  return kEngineKeptIndices.Contains(index) || (record.flags & kVariableEfiStore) != 0;
}

std::optional<VariableIndex> FindVariableByName(VariableTable& variables, StringView name,
                                                const EFI_GUID& guid) {
  return variables.FindIf([&](const VariableRecord& record) {
    return record.vendor_guid == guid && NameOf(record) == name;
  });
}

std::optional<VariableIndex> FindVarstoreF017(VariableTable& variables) {
  return variables.FindIf(
      [](const VariableRecord& record) { return record.varstore_id == kResetNeededVarstoreId; });
}

bool IsScratchVariable(VariableTable& variables, VariableIndex index) {
  const VariableRecord* record = variables.Find(index);
  return record != nullptr && (record->flags & kVariableScratch) != 0;
}

Bytes ReadFromStorage(Engine& engine, VariableIndex index, VariableRecord& record) {
  if (IsEngineKeptVariable(index, record)) return ReadUefiVariable(record);
  return ExtractVarStoreConfig(engine, record, 0, record.size).ValueOr({});
}

EFI_STATUS WriteToStorage(Engine& engine, VariableIndex index, ByteView value) {
  const VariableRecord* record = engine.variables().Find(index);
  if (record == nullptr || value.data() == nullptr) return EFI_INVALID_PARAMETER;
  if ((record->flags & kVariableNeverWritten) != 0) return EFI_SUCCESS;
  if (!IsEngineKeptVariable(index, *record)) return RouteVariableConfig(engine, *record, value);
  return uefi::WriteVariable(KeyOf(*record), record->attributes, value);
}

}  // namespace vorq::engine
