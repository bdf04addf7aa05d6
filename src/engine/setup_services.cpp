#include "engine/setup_services.h"

#include "contracts/setup_services.h"
#include "engine/engine.h"
#include "engine/forms/variable_table.h"
#include "engine/hii_strings.h"
#include "engine/links.h"
#include "engine/post_boxes.h"
#include "engine/save.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "uefi/firmware.h"
#include "uefi/hardware.h"
#include "uefi/pool.h"
#include "uefi/protocol.h"

namespace vorq::engine {
namespace {

constexpr uint16_t kUpperCmosIndexPort = 0x72;
constexpr uint16_t kUpperCmosDataPort = 0x73;
constexpr uint8_t kFlagRegister = 0x84;
constexpr uint8_t kFlagBit = 0x02;

// The interface outlives every session, so each entry copes with no cache and no screens.
namespace service {

EFI_STATUS GetVariableCacheInfo(VariableCacheInfo* info) {
  if (info == nullptr) return EFI_INVALID_PARAMETER;
  Engine& engine = Engine::Get();
  const VariableCache& cache = engine.values().cache;
  *info = {cache.current().entries(), engine.variables().offset_table()};
  return cache.exists() ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS WriteVariableByIndex(uint32_t index, const void* data, uint64_t size) {
  if (data == nullptr) return EFI_INVALID_PARAMETER;
  return Values::Get().cache.WriteVariableByIndex(index, ViewOf(data, size));
}

void* ReadVariableByIndex(uint32_t index, uint64_t* size) {
  const Bytes value = Values::Get().cache.ReadVariableByIndex(index);
  uefi::PoolBytes copy = value.empty() ? uefi::PoolBytes() : uefi::CopyToPool(value).ValueOr({});
  if (size != nullptr) *size = copy.size();
  return copy.Release();
}

uint8_t ShowPostMessageBoxByIds(const SetupServicesMessageIds* ids, PostBoxType type) {
  if (ids == nullptr) return SetupServicesProtocol::kNoButton;
  const String title = GetStringPlatformLanguage(ids->strings, ids->title_id).ValueOr({});
  const String message = GetStringPlatformLanguage(ids->strings, ids->message_id).ValueOr({});
  return ShowMessageBox(title, message, type).ValueOr(SetupServicesProtocol::kNoButton);
}

EFI_STATUS FindCachedVariable(const char16_t* name, const EFI_GUID* guid, void** data,
                              uint64_t* size) {
  if (name == nullptr || guid == nullptr || data == nullptr) return EFI_INVALID_PARAMETER;
  const MutableByteView value = Values::Get().cache.FindCachedVariable(name, *guid);
  if (value.empty()) return EFI_NOT_FOUND;
  *data = value.data();
  if (size != nullptr) *size = value.size();
  return EFI_SUCCESS;
}

uint64_t GetInputForwardState() {
  const ScreensLink* screens = Engine::Get().screens;
  return screens != nullptr ? screens->GetInputForwardState() : 0;
}

EFI_STATUS Reserved() { return EFI_SUCCESS; }

EFI_STATUS ShowTextEntryDialog(EFI_HII_HANDLE strings, uint16_t title_id, uint16_t prompt_id,
                               char16_t* text, uint64_t max_length) {
  ScreensLink* screens = Engine::Get().screens;
  if (text == nullptr) return EFI_INVALID_PARAMETER;
  if (screens == nullptr) return EFI_NOT_READY;
  screens->RunTextEntryDialog(strings, title_id, prompt_id, text, max_length);
  return EFI_SUCCESS;
}

EFI_STATUS LaunchKestoProfile(KestoProfileCallback callback) {
  ScreensLink* screens = Engine::Get().screens;
  if (callback == nullptr) return EFI_INVALID_PARAMETER;
  return screens != nullptr ? screens->LaunchKestoProfile(callback) : EFI_NOT_READY;
}

void LoadStdDefaults() {
  Engine& engine = Engine::Get();
  LoadDefaultsFromSet(engine, engine.values().std_defaults_set);
}

constexpr SetupServicesProtocol kTable = {
    GetVariableCacheInfo,
    WriteVariableByIndex,
    ReadVariableByIndex,
    ShowPostMessageBoxByIds,
    FindCachedVariable,
    GetInputForwardState,
    Reserved,
    ShowTextEntryDialog,
    LaunchKestoProfile,
    LoadStdDefaults,
};

}  // namespace service
}  // namespace

void InstallSetupServicesProtocol() {
  uefi::InstalledProtocol& installed = Values::Get().setup_services;
  if (!installed) {
    auto& table = const_cast<SetupServicesProtocol&>(service::kTable);
    installed = uefi::InstalledProtocol::Install(table, uefi::ImageHandle()).ValueOr({});
  }
  uefi::BroadcastProtocolGuid(kSetupEnteredSignal);
}

void ClearCmosFlagBeforeReset() {
  uefi::Hardware& hardware = uefi::Hardware::Get();
  hardware.WritePort8(kUpperCmosIndexPort, kFlagRegister);
  hardware.WritePort8(kUpperCmosDataPort, hardware.ReadPort8(kUpperCmosDataPort) & ~kFlagBit);
}

}  // namespace vorq::engine
