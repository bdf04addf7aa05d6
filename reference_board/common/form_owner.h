// What every driver with forms does: it publishes them, and answers the form browser.
#pragma once

#include "base/bytes.h"
#include "base/scope.h"
#include "base/text.h"
#include "uefi/abi/hii.h"
#include "uefi/abi/ifr.h"
#include "uefi/device_path.h"
#include "uefi/protocol.h"

namespace vorq::board {

class FormOwner : Pinned {
 public:
  struct Call {
    EFI_BROWSER_ACTION action;
    EFI_QUESTION_ID question;
    uint64_t value;
  };

  virtual ~FormOwner();

  EFI_HII_HANDLE hii_handle() const { return hii_handle_; }

 protected:
  // Puts the package list on a new handle, whose device path is made of the form set's GUID.
  EFI_STATUS Publish(const EFI_GUID& formset, ByteView package_list);
  EFI_HANDLE device_handle() const { return installed_path_.Handle(); }
  // Replaces the kinds of package that the list holds, and keeps the others.
  EFI_STATUS Update(ByteView package_list) const;
  // Sets the English text, which the other languages fall back on.
  EFI_STATUS SetText(StringId id, const String& text) const;

  virtual Result<String> ExtractConfig(StringView request) = 0;
  virtual EFI_STATUS RouteConfig(StringView configuration) = 0;
  // Called for CHANGING and CHANGED, which are also logged. An error refuses the change.
  virtual Result<EFI_BROWSER_ACTION_REQUEST> OnChange(const Call& call) = 0;

 private:
  using Protocol = EFI_HII_CONFIG_ACCESS_PROTOCOL;
  struct Access : Protocol {
    FormOwner* owner;
  };

  static FormOwner& OwnerOf(const Protocol* self);
  static EFI_STATUS OnExtractConfig(const Protocol* self, const char16_t* request,
                                    const char16_t** progress, char16_t** results);
  static EFI_STATUS OnRouteConfig(const Protocol* self, const char16_t* configuration,
                                  const char16_t** progress);
  static EFI_STATUS OnCallback(const Protocol* self, EFI_BROWSER_ACTION action,
                               EFI_QUESTION_ID question, uint8_t type, EFI_IFR_TYPE_VALUE* value,
                               EFI_BROWSER_ACTION_REQUEST* request);

  Access access_ = {{OnExtractConfig, OnRouteConfig, OnCallback}, this};
  uefi::DevicePath path_;
  uefi::InstalledProtocol installed_path_;
  uefi::InstalledProtocol installed_access_;
  EFI_HII_DATABASE_PROTOCOL* database_ = nullptr;
  EFI_HII_HANDLE hii_handle_ = nullptr;
};

}  // namespace vorq::board
