// The engine as the platform's UEFI form browser.
#pragma once

#include "base/bytes.h"
#include "uefi/abi/hii.h"
#include "uefi/owned_protocol.h"

namespace vorq::engine {

class Engine;

// SendForm opens setup on the caller's forms. BrowserCallback lets a form owner read and change
// the cached value of its buffer stores, but only while the engine is calling it. Both reach the
// engine through the interface they are called on, and refuse any other with
// EFI_INVALID_PARAMETER.
class FormBrowser {
 public:
  explicit FormBrowser(Engine& engine);

  EFI_FORM_BROWSER2_PROTOCOL& protocol() { return protocol_.table; }

 private:
  static EFI_STATUS SendForm(const EFI_FORM_BROWSER2_PROTOCOL* self, const EFI_HII_HANDLE* handles,
                             size_t handle_count, const EFI_GUID* formset, EFI_FORM_ID form_id,
                             const EFI_SCREEN_DESCRIPTOR* screen,
                             EFI_BROWSER_ACTION_REQUEST* action);
  static EFI_STATUS BrowserCallback(const EFI_FORM_BROWSER2_PROTOCOL* self, size_t* size,
                                    char16_t* results, bool retrieve, const EFI_GUID* guid,
                                    const char16_t* name);

  using Protocol = uefi::OwnedProtocol<EFI_FORM_BROWSER2_PROTOCOL, Engine>;
  Protocol protocol_;
};

// Uninstalls every form browser.
void RemoveOtherFormBrowsers();

// Changes a buffer store through the installed form browser, as a form owner would.
EFI_STATUS WriteBrowserVarStore(Engine& engine, ByteView block, const EFI_GUID& guid,
                                const char16_t* name);

}  // namespace vorq::engine
