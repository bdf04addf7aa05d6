// The entry point of a UEFI image.
#pragma once

#include "uefi/abi/types.h"

// Each image defines this; the runtime calls it once the tables are bound and Hardware exists.
// When it returns, the firmware unloads an application, and a driver that answers an error: by
// then all that they allocated or registered must be gone.
EFI_STATUS ImageMain(EFI_HANDLE image);
