#include "engine/values/order_save.h"

#include <algorithm>

#include "base/format.h"
#include "contracts/legacy_dev_order.h"
#include "contracts/setup_services.h"
#include "engine/values/orders.h"
#include "engine/values/storage.h"
#include "engine/variable_cache.h"
#include "uefi/protocol.h"
#include "uefi/variable.h"

namespace vorq::engine {
namespace {

struct OrderVariables {
  VariableIndex index;
  uefi::VariableKey order;
  StringView option_name_format;
};
constexpr OrderVariables kBootVariables = {kVarIndexBootOrder, {u"BootOrder"}, u"Boot%04X"};
constexpr OrderVariables kDriverVariables = {kVarIndexDriverOrder, {u"DriverOrder"}, u"Driver%04X"};

Bytes ReadStored(const uefi::VariableKey& key) { return uefi::GetVariableCopy(key).ValueOr({}); }

EFI_STATUS Store(const uefi::VariableKey& key, uint32_t attributes, ByteView value) {
  const EFI_STATUS status = uefi::WriteVariable(key, attributes, value);
  return Failed(status) && !SameBytes(ReadStored(key), value) ? status : EFI_SUCCESS;
}

// An option whose variable is gone is passed over.
EFI_STATUS StoreAttributes(const OrderVariables& variables, const OptionState& option) {
  const String name = Format(variables.option_name_format, option.number);
  Bytes value = ReadStored({name});
  if (Failed(WriteAt(value, 0, option.attributes))) return EFI_SUCCESS;
  return Store({name}, uefi::kStoredRuntime, value);
}

// Options that another driver has added since the lists were loaded keep a place in the order.
void KeepLateOptions(const OrderVariables& variables, ByteView stored, Order& order) {
  for (const uint16_t number : ToElements<uint16_t>(stored)) {
    if (Holds(order, number)) continue;
    if (!ReadStored({Format(variables.option_name_format, number)}).empty()) {
      order.push_back(number);
    }
  }
}

struct LegacyOrderValues {
  Bytes cached;  // With placeholders.
  Bytes stored;
  Bytes disabled_paths;
};

// Each placeholder is given back to one of the devices that the group no longer names.
void AddGroup(BootOptionsSource& source, LegacyOrderValues& values, LegacyDevOrderGroup group,
              const LegacyOptionState& option) {
  const uint16_t placeholder = source.PlaceholderNumber(OptionList::Boot);
  AppendLegacyGroup(values.cached, group);
  for (const uint16_t device : option.bbs_indices) {
    const auto slot = std::find(group.entries.begin(), group.entries.end(), placeholder);
    if (group.Contains(device) || slot == group.entries.end()) continue;
    *slot = LegacyDevOrderGroup::kDisabledBits | device;
    Append(values.disabled_paths, source.GetBbsDevicePath(device));
  }
  AppendLegacyGroup(values.stored, group);
}

LegacyOrderValues ArrangeGroups(BootOptionsSource& source, ByteView cached,
                                std::span<const uint16_t> boot_order) {
  LegacyOrderValues values;
  Order arranged;
  for (const uint16_t number : boot_order) {
    const std::optional<LegacyOptionState> option = source.FindLegacyOption(number);
    if (!option || option->bbs_indices.empty() || Holds(arranged, number)) continue;
    std::optional<LegacyDevOrderGroup> group = ReadLegacyGroup(cached, option->group_offset);
    if (!group) break;
    arranged.push_back(number);
    source.SetGroupOffset(number, values.cached.size());
    AddGroup(source, values, *std::move(group), *option);
  }
  return values;
}

}  // namespace

EFI_STATUS SaveOptionOrder(const VariableCache& cache, BootOptionsSource& source, OptionList list) {
  const OrderVariables& variables = list == OptionList::Boot ? kBootVariables : kDriverVariables;
  std::vector<OptionState> options = source.Options(list);
  const Order cached = ToElements<uint16_t>(cache.GetCachedVariableCopy(variables.index));
  if (cached.empty() || options.empty()) return EFI_SUCCESS;

  const uint16_t placeholder = source.PlaceholderNumber(list);
  Order order = FitOrderToOptions(cached, options, placeholder);
  FirstFailure result;
  for (OptionState& option : options) {
    if (!option.hidden()) {
      option.attributes &= ~OptionState::kActive;
      if (Holds(order, option.number)) {
        option.attributes |= OptionState::kActive;
      } else {
        *std::find(order.begin(), order.end(), placeholder) = option.number;
      }
    }
    source.SetAttributes(list, option);
    result.Note(StoreAttributes(variables, option));
  }

  const Bytes stored = ReadStored(variables.order);
  KeepLateOptions(variables, stored, order);
  if (list == OptionList::Boot && !SameBytes(stored, ElementBytes(order))) {
    uefi::BroadcastProtocolGuid(kBootOrderChangedSignal);
  }
  result.Note(Store(variables.order, uefi::kStoredRuntime, ElementBytes(order)));
  return result.status();
}

EFI_STATUS SaveLegacyDevOrder(VariableCache& cache, BootOptionsSource& source) {
  constexpr uefi::VariableKey kOrderKey = {kLegacyDevOrderName, kLegacyDevOrderGuid};
  const Bytes cached = cache.GetCachedVariableCopy(kVarIndexLegacyDevOrder);
  LegacyOrderValues values =
      ArrangeGroups(source, cached, ToElements<uint16_t>(ReadStored(kBootVariables.order)));
  // Without a legacy option there is nothing to say about the devices, and their order stays.
  if (values.stored.empty()) return EFI_SUCCESS;
  values.cached.resize(std::max(cached.size(), values.cached.size()));
  values.stored.resize(values.cached.size());
  cache.SetWholeVariable(kVarIndexLegacyDevOrder, values.cached, ChangeNote::Quiet);

  const Result<uefi::Variable> before = uefi::ReadVariable(kOrderKey);
  if (before && before->data != values.stored) uefi::BroadcastProtocolGuid(kBootOrderChangedSignal);
  FirstFailure result;
  result.Note(Store(kOrderKey, before ? before->attributes : uefi::kStoredRuntime, values.stored));
  result.Note(Store({kDisabledDevsName, kDisabledDevsGuid}, uefi::kStored, values.disabled_paths));
  return result.status();
}

}  // namespace vorq::engine
