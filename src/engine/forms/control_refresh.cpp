// Notices values that change in their storage while setup shows them.
#include "engine/config_routing.h"
#include "engine/engine.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/options.h"
#include "engine/forms/variable_table.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "uefi/variable.h"

namespace vorq::engine {
namespace {

bool IsKeptInClock(const ControlRecord& control) {
  return (control.type == ControlType::Date || control.type == ControlType::Time) &&
         (control.question.As<EFI_IFR_FLAGGED_QUESTION>().Flags & EFI_QF_DATE_TIME_STORAGE) != 0;
}

Result<Bytes> ReadStoredValue(Engine& engine, const ControlRecord& control,
                              const VariableRecord& record, size_t width) {
  if (IsEngineKeptVariable(control.variable_index, record)) {
    const Result<Bytes> variable = uefi::GetVariableCopy({NameOf(record), record.vendor_guid});
    if (!variable) return Bytes(width);
    return ToVector(TRY(Slice(ByteView(*variable), control.var_offset, width)));
  }
  if (control.var_offset + width > record.size) return EFI_BAD_BUFFER_SIZE;
  return ExtractVarStoreConfig(engine, record, control.var_offset, width);
}

}  // namespace

EFI_STATUS RefreshControlValue(Engine& engine, const ControlRecord& control) {
  const size_t width = GetControlStorageWidth(control);
  if (width == 0) return EFI_UNSUPPORTED;
  const VariableRecord* record = engine.variables().Find(control.variable_index);
  if (record == nullptr || control.hii_handle == nullptr || IsKeptInClock(control)) {
    return EFI_SUCCESS;
  }
  if ((record->flags & kVariableCacheOnly) == 0) {
    const Result<Bytes> stored = ReadStoredValue(engine, control, *record, width);
    if (!stored) return EFI_SUCCESS;
    VariableCache& cache = engine.values().cache;
    Bytes cached(width);
    cache.GetVariableValue(control.variable_index, control.var_offset, cached);
    if (cached != *stored) {
      return cache.CopyCacheValue(control.variable_index, control.var_offset, *stored);
    }
  }
  if (control.interactive()) RunControlCallback(engine, control, CallbackKind::Retrieve);
  return EFI_SUCCESS;
}

}  // namespace vorq::engine
