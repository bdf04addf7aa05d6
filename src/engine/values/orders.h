// The boot, driver and legacy orders in their cached form, in which a disabled entry is a
// placeholder number.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "base/bytes.h"
#include "engine/boot_options_source.h"
#include "engine/variable_index.h"

namespace vorq::engine {

using Order = std::vector<uint16_t>;

bool Holds(std::span<const uint16_t> order, uint16_t number);

// The list whose order the variable is, if it is BootOrder or DriverOrder.
std::optional<OptionList> OptionListOf(VariableIndex index);
bool IsOrderVariable(VariableIndex index);

// Puts `choice` at a position that exists, and moves the others so that none is lost or doubled:
// two options swap, a disabled one leaves for the end, an enabled one joins the options' end.
void ChooseOrderEntry(std::span<uint16_t> order, size_t position, uint16_t choice,
                      uint16_t placeholder);

// Exactly one entry for each option: its number, or a placeholder that stands for it.
Order FitOrderToOptions(std::span<const uint16_t> order, std::span<const OptionState> options,
                        uint16_t placeholder);

// The cached form of a stored value. Values of other variables stay as they are.
Bytes MarkDisabledEntries(BootOptionsSource& source, VariableIndex index, Bytes stored);

// The whole cached value after `choice` was made for the entry at a byte offset of `current`.
Result<Bytes> ReorderOptionOrderValue(BootOptionsSource& source, ByteView current,
                                      VariableIndex index, size_t offset, uint16_t choice);
Result<Bytes> GetLegacyGroupOrderForPage(BootOptionsSource& source, ByteView current, size_t offset,
                                         uint16_t choice);

}  // namespace vorq::engine
