#include "post/boot/option_list.h"

#include <algorithm>

#include "uefi/variable.h"

namespace vorq::post {

const BootOptionEntry* OptionList::Find(uint16_t number) const {
  const auto found = std::ranges::find(entries, number, &BootOptionEntry::number);
  return found != entries.end() ? &*found : nullptr;
}

BootOptionEntry* OptionList::Find(uint16_t number) {
  return const_cast<BootOptionEntry*>(std::as_const(*this).Find(number));
}

void OptionList::ChoosePlaceholder() {
  placeholder = UINT16_MAX;
  while (placeholder > 0 && Find(placeholder) != nullptr) --placeholder;
}

OptionOrder OptionList::CompleteOrder(std::span<const uint16_t> stored) const {
  OptionOrder order;
  const auto add = [&order](const BootOptionEntry& entry) {
    if (std::ranges::count(order, entry.number) == 0) order.push_back(entry.number);
  };
  for (const uint16_t number : stored) {
    const auto entry = std::ranges::find(entries, number, &BootOptionEntry::number);
    if (entry != entries.end() && entry->active()) add(*entry);
  }
  for (const BootOptionEntry& entry : entries) {
    if (entry.active()) add(entry);
  }
  for (const BootOptionEntry& entry : entries) add(entry);
  return order;
}

void OptionList::Remove(uint16_t number) {
  const auto found = std::ranges::find(entries, number, &BootOptionEntry::number);
  if (found == entries.end()) return;
  removals_.push_back({static_cast<size_t>(found - entries.begin()), std::move(*found)});
  entries.erase(found);
}

EFI_STATUS OptionList::DeleteRemovedVariables() {
  EFI_STATUS result = EFI_SUCCESS;
  for (const Removal& removal : std::exchange(removals_, {})) {
    const EFI_STATUS status = uefi::DeleteVariable({removal.entry.variable_name});
    if (Failed(status) && status != EFI_NOT_FOUND) result = status;
  }
  return result;
}

void OptionList::RestoreRemoved() {
  for (; !removals_.empty(); removals_.pop_back()) {
    Removal& last = removals_.back();
    entries.insert(entries.begin() + static_cast<ptrdiff_t>(last.position), std::move(last.entry));
  }
}

}  // namespace vorq::post
