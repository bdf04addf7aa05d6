#include "reference_board/setup_forms/stores.h"

#include "contracts/config_string.h"
#include "contracts/default_store.h"
#include "contracts/setup_variable.h"
#include "forms/setup.h"
#include "uefi/abi/driver_health.h"
#include "uefi/abi/hii.h"
#include "uefi/pool.h"
#include "uefi/protocol.h"
#include "uefi/sized_query.h"

namespace vorq::board {
namespace {

using forms::FormField;
using forms::FormVariable;
namespace field = forms::setup::field;
namespace variable = forms::setup::variable;

// The forms and the driver must agree on these.
static_assert(variable::kSetup.size == SetupVariable::kSize);
static_assert(field::kFastBoot.offset == SetupVariable::kFastBoot);
static_assert(field::kSecurityDevice.offset == SetupVariable::kSecurityDeviceEnabled);
static_assert(field::kSataController.offset == SetupVariable::kSataDisabled);
static_assert(field::kCsmChoice.offset == SetupVariable::kCsmChoice);
static_assert(field::kLaunchCsm.offset == SetupVariable::kLaunchCsm);
static_assert(field::kNetworkRom.offset == SetupVariable::kNetworkRomPolicy);
static_assert(field::kSetupStartPage.offset == SetupVariable::kStartInKivMode);
static_assert(field::kTuningChoice.offset == SetupVariable::kTuningChoice);
static_assert(field::kPageAnimation.offset == SetupVariable::kPageAnimationOff);
static_assert(field::kAutomaticTuning.offset == TuningVariable::kAutomaticTuning);
static_assert(field::kPowerSaving.offset == TuningVariable::kPowerSaving);

uefi::VariableKey KeyOf(const FormVariable& store) { return {store.name, store.guid}; }

Result<ByteView> StandardDefaultOf(const FormVariable& store) {
  return DefaultStoreRead(forms::setup::kStdDefaults, store.name, store.guid);
}

// The stored bytes, and the defaults or zeros for those that are not stored.
uefi::Variable ReadWhole(const FormVariable& store) {
  uefi::Variable whole = {ToVector(StandardDefaultOf(store).ValueOr({})), store.attributes};
  whole.data.resize(store.size);
  if (const Result<uefi::Variable> stored = uefi::ReadVariable(KeyOf(store))) {
    CopyBytes(whole.data, stored->data);
    whole.attributes = stored->attributes;
  }
  return whole;
}

Bytes CurrentValueOf(const FormVariable& store) {
  if (store.index != variable::kHealthDriverCount.index) return ReadWhole(store).data;
  const auto count =
      static_cast<uint16_t>(uefi::LocateHandles(EFI_DRIVER_HEALTH_PROTOCOL::kGuid).size());
  return ToVector(BytesOf(count));
}

Result<FormVariable> FindAddressedStore(StringView text) {
  for (const FormVariable& store : variable::kAll) {
    if (store.is_buffer && text.starts_with(BuildConfigHeader(store.guid, store.name, {}))) {
      return store;
    }
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS StoreIfDifferent(const uefi::VariableKey& key, ByteView value) {
  if (SameBytes(uefi::GetVariableCopy(key).ValueOr({}), value)) return EFI_SUCCESS;
  return uefi::WriteVariable(key, uefi::kStored, value);
}

}  // namespace

EFI_STATUS CreateSettings() {
  TRY(StoreIfDifferent(kStdDefaults, forms::setup::kStdDefaults));
  TRY(StoreIfDifferent(kMfgDefaults, forms::setup::kMfgDefaults));
  for (const FormVariable& store : variable::kAll) {
    const size_t stored_size = uefi::GetVariableCopy(KeyOf(store)).ValueOr({}).size();
    if (!StandardDefaultOf(store) || stored_size >= store.size) continue;
    const uefi::Variable whole = ReadWhole(store);
    TRY(uefi::WriteVariable(KeyOf(store), whole.attributes, whole.data));
  }
  return EFI_SUCCESS;
}

Result<String> ReadStore(StringView request) {
  const Bytes value = CurrentValueOf(TRY(FindAddressedStore(request)));
  const String blocks =
      ConfigBody(request).empty() ? AppendOffsetWidth(request, 0, value.size()) : String(request);
  auto* routing = TRY(uefi::LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>());
  const char16_t* progress = nullptr;
  uefi::PoolPtr<char16_t> response;
  TRY(routing->BlockToConfig(routing, blocks.c_str(), value.data(), value.size(),
                             uefi::OutPtr(response), &progress));
  return String(response.get());
}

// Only the stores with defaults are settings; the others show the state of the platform.
EFI_STATUS WriteStore(StringView configuration) {
  const FormVariable store = TRY(FindAddressedStore(configuration));
  if (!StandardDefaultOf(store)) return EFI_WRITE_PROTECTED;
  uefi::Variable whole = ReadWhole(store);
  TRY(ConfigToBlockForVariable(whole.data, configuration));
  return uefi::WriteVariable(KeyOf(store), whole.attributes, whole.data);
}

Result<uint64_t> ReadEditedField(const FormField& field) {
  auto* browser = TRY(uefi::LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>());
  const Buffer text = TRY(uefi::QuerySized([&](void* buffer, size_t* size) {
    return browser->BrowserCallback(browser, size, static_cast<char16_t*>(buffer), true,
                                    &field.variable.guid, field.variable.name);
  }));
  Bytes value(field.variable.size);
  TRY(ConfigToBlockForVariable(value, Utf16FromBytes(text)));
  return LoadUnsigned(TRY(Slice(value, field.offset, field.width)));
}

EFI_STATUS ResetEditedField(const FormField& field) {
  auto* browser = TRY(uefi::LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>());
  const ByteView value =
      TRY(Slice(TRY(StandardDefaultOf(field.variable)), field.offset, field.width));
  String block = AppendOffsetWidth({}, field.offset, field.width).substr(1) + u"&VALUE=" +
                 BufferToHexTextReversed(value);
  size_t size = TerminatedBytes(block).size();
  return browser->BrowserCallback(browser, &size, block.data(), false, &field.variable.guid,
                                  field.variable.name);
}

}  // namespace vorq::board
