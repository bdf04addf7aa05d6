// Turns the cached orders into their stored variables.
#pragma once

#include "base/status.h"
#include "engine/boot_options_source.h"

namespace vorq::engine {

// Both report a failed write only when the value differs from the stored one.

// Writes the order without its placeholders, and which options are active into their variables.
EFI_STATUS SaveOptionOrder(OptionList list);

// Writes LegacyDevOrder, its groups in the order of the stored BootOrder, and DisabledDevs.
EFI_STATUS SaveLegacyDevOrder();

}  // namespace vorq::engine
