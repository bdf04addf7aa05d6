// Keeps LegacyDevOrder in step with the boot order and the legacy BIOS.
#pragma once

#include <optional>

#include "contracts/legacy_dev_order.h"
#include "post/boot/boot_options.h"
#include "uefi/hardware.h"

namespace vorq::post {

inline constexpr uefi::VariableKey kLegacyDevOrder{kLegacyDevOrderName, kLegacyDevOrderGuid};

// The option's group as it is stored, and as setup has edited it.
std::optional<LegacyDevOrderGroup> StoredGroupOf(const BootOptionEntry& option);
std::optional<LegacyDevOrderGroup> CachedGroupOf(engine::VariableCache& cache,
                                                 const BootOptionEntry& option);

// Gives each legacy option of BootOrder its group and devices, drops those that have none, and
// stores both variables. A malformed group that is in the way leaves everything as it was.
EFI_STATUS RebuildLegacyDevOrder(OptionList& list, uefi::Hardware& hardware);

// The groups of `source` in the sequence of the stored BootOrder, padded with zeros to its size.
// The options are pointed at their groups in the result.
Result<Bytes> SyncLegacyDevOrderToBootOrder(OptionList& list, ByteView source);

// The default groups in the sequence of the stored ones; the stored value when they do not pair.
std::optional<Bytes> ConvertDefaultLegacyDevOrder(ByteView defaults);

// Selects the n-th legacy option that is not hidden, for the legacy order page, and returns the
// selected one: the one before when there is no such option.
BootOptionEntry* SelectBbsBootOption(BootOptions& options, size_t n);
// Null while none is selected.
BootOptionEntry* CurrentBbsBootOption(BootOptions& options);

// The name of the group's first device, as the cache has the group.
std::optional<String> GetBbsGroupName(engine::VariableCache& cache, const BootOptionEntry& option);

}  // namespace vorq::post
