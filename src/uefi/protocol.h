// Finding and installing protocol interfaces. A protocol's type names its GUID as `kGuid`.
#pragma once

#include <vector>

#include "base/result.h"
#include "uefi/abi/types.h"

namespace vorq::uefi {

// The interface may be null: some protocols are mere markers.
Result<void*> LocateProtocol(const EFI_GUID& guid);
Result<void*> HandleProtocol(EFI_HANDLE handle, const EFI_GUID& guid);

// The handles that carry the protocol; none when the search fails.
std::vector<EFI_HANDLE> LocateHandles(const EFI_GUID& guid);
// The same for a caller that must tell a failed search from one that found nothing.
Result<std::vector<EFI_HANDLE>> SearchHandles(const EFI_GUID& guid);
std::vector<EFI_HANDLE> LocateAllHandles();

// The typed look-ups never give a null interface.
template <typename Protocol>
Result<Protocol*> LocateProtocol(const EFI_GUID& guid = Protocol::kGuid) {
  void* found = TRY(LocateProtocol(guid));
  if (found == nullptr) return EFI_NOT_FOUND;
  return static_cast<Protocol*>(found);
}

template <typename Protocol>
Result<Protocol*> HandleProtocol(EFI_HANDLE handle, const EFI_GUID& guid = Protocol::kGuid) {
  void* found = TRY(HandleProtocol(handle, guid));
  if (found == nullptr) return EFI_UNSUPPORTED;
  return static_cast<Protocol*>(found);
}

// For a protocol that is used when present: null without it.
template <typename Protocol>
Protocol* FindProtocol() {
  return LocateProtocol<Protocol>().ValueOr(nullptr);
}

template <typename Protocol>
Protocol* FindProtocol(EFI_HANDLE handle) {
  return HandleProtocol<Protocol>(handle).ValueOr(nullptr);
}

// Keeps an interface installed for as long as it lives.
class InstalledProtocol {
 public:
  InstalledProtocol() = default;
  InstalledProtocol(InstalledProtocol&& other) noexcept { Swap(other); }
  InstalledProtocol& operator=(InstalledProtocol other) noexcept;
  ~InstalledProtocol();

  // A null handle makes a new one. Listeners are notified before this returns.
  static Result<InstalledProtocol> Install(const EFI_GUID& guid, void* interface,
                                           EFI_HANDLE handle = nullptr);
  template <typename Protocol>
  static Result<InstalledProtocol> Install(Protocol& interface, EFI_HANDLE handle = nullptr) {
    return Install(Protocol::kGuid, &interface, handle);
  }

  EFI_HANDLE Handle() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  void Swap(InstalledProtocol& other);

  EFI_HANDLE handle_ = nullptr;
  EFI_GUID guid_ = {};
  void* interface_ = nullptr;
};

// Signals the drivers that listen for the GUID, by installing and removing a null interface.
void BroadcastProtocolGuid(const EFI_GUID& guid);

}  // namespace vorq::uefi
