// The variables behind the Setup forms.
#pragma once

#include "base/text.h"
#include "contracts/compiled_forms.h"

namespace vorq::board {

// Stores both default stores, and completes missing or short settings from the standard one.
EFI_STATUS CreateSettings();

// Answer the configuration routing for the buffer stores.
Result<String> ReadStore(StringView request);
EFI_STATUS WriteStore(StringView configuration);

// During a callback: a buffer store's field as the user has edited it so far.
Result<uint64_t> ReadEditedField(const forms::FormField& field);
// Gives it its standard default.
EFI_STATUS ResetEditedField(const forms::FormField& field);

}  // namespace vorq::board
