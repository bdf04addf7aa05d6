// The engine as the platform's UEFI form browser.
#pragma once

#include "base/bytes.h"
#include "uefi/abi/hii.h"

namespace vorq::engine {

// SendForm opens setup on the caller's forms. BrowserCallback lets a form owner read and change
// the cached value of its buffer stores, but only while the engine is calling it.
extern const EFI_FORM_BROWSER2_PROTOCOL kEngineFormBrowser;

// Uninstalls every form browser.
void RemoveOtherFormBrowsers();

// Changes a buffer store through the installed form browser, as a form owner would.
EFI_STATUS WriteBrowserVarStore(ByteView block, const EFI_GUID& guid, const char16_t* name);

}  // namespace vorq::engine
