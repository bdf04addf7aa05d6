// Turns the cached orders into their stored variables.
#pragma once

#include "base/status.h"
#include "engine/boot_options_source.h"

namespace vorq::engine {

class VariableCache;

// Both report a failed write only when the value differs from the stored one.

// Writes the order without its placeholders, and which options are active into their variables.
EFI_STATUS SaveOptionOrder(const VariableCache& cache, BootOptionsSource& source, OptionList list);

// Writes LegacyDevOrder, its groups in the order of the stored BootOrder, and DisabledDevs, and
// caches (not noted) the groups in that order.
EFI_STATUS SaveLegacyDevOrder(VariableCache& cache, BootOptionsSource& source);

}  // namespace vorq::engine
