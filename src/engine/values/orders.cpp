#include "engine/values/orders.h"

#include <algorithm>

#include "contracts/legacy_dev_order.h"

namespace vorq::engine {
namespace {

const OptionState* FindOption(std::span<const OptionState> options, uint16_t number) {
  const auto found = std::find_if(options.begin(), options.end(),
                                  [number](const OptionState& o) { return o.number == number; });
  return found == options.end() ? nullptr : &*found;
}

void EnableOrderEntry(std::span<uint16_t> order, uint16_t choice, uint16_t placeholder) {
  const auto present = std::find(order.begin(), order.end(), choice);
  if (present == order.end()) {
    *std::find(order.begin(), order.end(), placeholder) = choice;
    return;
  }
  std::rotate(present, present + 1, std::find(present, order.end(), placeholder));
}

// The entries of the order that name an option for the first time, and its placeholders.
Order KeepKnownEntries(std::span<const uint16_t> order, std::span<const OptionState> options,
                       uint16_t placeholder) {
  Order known;
  for (const uint16_t entry : order) {
    const bool is_new_option = FindOption(options, entry) != nullptr && !Holds(known, entry);
    if (is_new_option || entry == placeholder) known.push_back(entry);
  }
  return known;
}

void MarkDisabledOptions(BootOptionsSource& source, OptionList list, Bytes& value) {
  const std::vector<OptionState> options = source.Options(list);
  Order order = ToElements<uint16_t>(value);
  for (uint16_t& entry : order) {
    const OptionState* option = FindOption(options, entry);
    if (option != nullptr && !option->active() && !option->hidden()) {
      entry = source.PlaceholderNumber(list);
    }
  }
  CopyBytes(value, ElementBytes(order));
}

void MarkDisabledDevices(BootOptionsSource& source, Bytes& value) {
  const uint16_t placeholder = source.PlaceholderNumber(OptionList::Boot);
  for (LegacyDevOrderGroup& group : ReadLegacyGroups(value)) {
    for (uint16_t& entry : group.entries) {
      if (!LegacyDevOrderGroup::IsEnabled(entry)) entry = placeholder;
    }
    RewriteLegacyGroup(value, group);
  }
}

}  // namespace

bool Holds(std::span<const uint16_t> order, uint16_t number) {
  return std::find(order.begin(), order.end(), number) != order.end();
}

std::optional<OptionList> OptionListOf(VariableIndex index) {
  if (index == kVarIndexBootOrder) return OptionList::Boot;
  if (index == kVarIndexDriverOrder) return OptionList::Driver;
  return std::nullopt;
}

bool IsOrderVariable(VariableIndex index) {
  return OptionListOf(index) || index == kVarIndexLegacyDevOrder;
}

void ChooseOrderEntry(std::span<uint16_t> order, size_t position, uint16_t choice,
                      uint16_t placeholder) {
  const uint16_t previous = order[position];
  if (choice == previous) return;
  if (choice == placeholder) {
    const std::span<uint16_t> tail = order.subspan(position);
    std::shift_left(tail.begin(), tail.end(), 1);
    tail.back() = placeholder;
  } else if (previous == placeholder) {
    EnableOrderEntry(order, choice, placeholder);
  } else {
    const auto other = std::find(order.begin(), order.end(), choice);
    if (other != order.end()) *other = previous;
    order[position] = choice;
  }
}

Order FitOrderToOptions(std::span<const uint16_t> order, std::span<const OptionState> options,
                        uint16_t placeholder) {
  Order fitted = KeepKnownEntries(order, options, placeholder);
  auto unclaimed = std::count(fitted.begin(), fitted.end(), placeholder);

  // The options that the order lacks claim its placeholders, the inactive ones first.
  Order enabled;
  Order disabled;
  for (const bool active : {false, true}) {
    for (const OptionState& option : options) {
      if (option.active() != active || Holds(fitted, option.number)) continue;
      if (!option.hidden() && unclaimed > 0) {
        --unclaimed;
      } else if (active) {
        enabled.push_back(option.number);
      } else {
        disabled.push_back(option.hidden() ? option.number : placeholder);
      }
    }
  }
  for (; unclaimed > 0; --unclaimed) {
    fitted.erase(std::find(fitted.rbegin(), fitted.rend(), placeholder).base() - 1);
  }

  auto end_of_options = fitted.end();
  while (end_of_options != fitted.begin() && end_of_options[-1] == placeholder) --end_of_options;
  fitted.insert(end_of_options, enabled.begin(), enabled.end());
  fitted.insert(fitted.end(), disabled.begin(), disabled.end());
  return fitted;
}

Bytes MarkDisabledEntries(BootOptionsSource& source, VariableIndex index, Bytes stored) {
  if (const std::optional<OptionList> list = OptionListOf(index)) {
    MarkDisabledOptions(source, *list, stored);
  }
  if (index == kVarIndexLegacyDevOrder) MarkDisabledDevices(source, stored);
  return stored;
}

Result<Bytes> ReorderOptionOrderValue(BootOptionsSource& source, ByteView current,
                                      VariableIndex index, size_t offset, uint16_t choice) {
  const std::optional<OptionList> list = OptionListOf(index);
  if (!list) return EFI_INVALID_PARAMETER;
  const std::vector<OptionState> options = source.Options(*list);
  const uint16_t placeholder = source.PlaceholderNumber(*list);
  Order order = FitOrderToOptions(ToElements<uint16_t>(current), options, placeholder);

  const size_t position = offset / sizeof(uint16_t);
  const bool is_known = choice == placeholder || FindOption(options, choice) != nullptr;
  if (position >= order.size() || !is_known) return EFI_INVALID_PARAMETER;
  ChooseOrderEntry(order, position, choice, placeholder);
  return ToVector(ElementBytes(order));
}

Result<Bytes> GetLegacyGroupOrderForPage(BootOptionsSource& source, ByteView current, size_t offset,
                                         uint16_t choice) {
  const std::optional<LegacyOptionState> option = source.CurrentBbsBootOption();
  if (!option) return EFI_NOT_FOUND;
  Bytes value = ToVector(current);
  std::optional<LegacyDevOrderGroup> group = ReadLegacyGroup(value, option->group_offset);
  if (!group) return EFI_NOT_FOUND;

  const uint16_t placeholder = source.PlaceholderNumber(OptionList::Boot);
  const size_t first_entry = group->offset + LegacyDevOrderGroup::kHeaderSize;
  const size_t position = (offset - first_entry) / sizeof(uint16_t);
  const bool is_known = choice == placeholder || Holds(option->bbs_indices, choice);
  if (offset < first_entry || position >= group->entries.size() || !is_known) {
    return EFI_INVALID_PARAMETER;
  }
  ChooseOrderEntry(group->entries, position, choice, placeholder);
  RewriteLegacyGroup(value, *group);
  return value;
}

}  // namespace vorq::engine
