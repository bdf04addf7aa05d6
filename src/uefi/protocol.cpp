#include "uefi/protocol.h"

#include "uefi/firmware.h"
#include "uefi/pool.h"

namespace vorq::uefi {
namespace {

Result<std::vector<EFI_HANDLE>> SearchHandles(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid) {
  PoolPtr<EFI_HANDLE> handles;
  size_t count = 0;
  const EFI_STATUS status =
      BootServices().LocateHandleBuffer(type, guid, nullptr, &count, OutPtr(handles));
  if (status == EFI_NOT_FOUND) return std::vector<EFI_HANDLE>();
  TRY(status);
  return std::vector<EFI_HANDLE>(handles.get(), handles.get() + count);
}

}  // namespace

Result<void*> LocateProtocol(const EFI_GUID& guid) {
  void* interface = nullptr;
  TRY(BootServices().LocateProtocol(&guid, nullptr, &interface));
  return interface;
}

Result<void*> HandleProtocol(EFI_HANDLE handle, const EFI_GUID& guid) {
  void* interface = nullptr;
  TRY(BootServices().HandleProtocol(handle, &guid, &interface));
  return interface;
}

Result<std::vector<EFI_HANDLE>> SearchHandles(const EFI_GUID& guid) {
  return SearchHandles(ByProtocol, &guid);
}

std::vector<EFI_HANDLE> LocateHandles(const EFI_GUID& guid) {
  return SearchHandles(guid).ValueOr({});
}

std::vector<EFI_HANDLE> LocateAllHandles() {
  return SearchHandles(AllHandles, nullptr).ValueOr({});
}

InstalledProtocol& InstalledProtocol::operator=(InstalledProtocol other) noexcept {
  Swap(other);
  return *this;
}

InstalledProtocol::~InstalledProtocol() {
  if (handle_ != nullptr) BootServices().UninstallProtocolInterface(handle_, &guid_, interface_);
}

Result<InstalledProtocol> InstalledProtocol::Install(const EFI_GUID& guid, void* interface,
                                                     EFI_HANDLE handle) {
  TRY(BootServices().InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, interface));
  InstalledProtocol installed;
  installed.handle_ = handle;
  installed.guid_ = guid;
  installed.interface_ = interface;
  return installed;
}

void InstalledProtocol::Swap(InstalledProtocol& other) {
  std::swap(handle_, other.handle_);
  std::swap(guid_, other.guid_);
  std::swap(interface_, other.interface_);
}

void BroadcastProtocolGuid(const EFI_GUID& guid) {
  EFI_HANDLE handle = nullptr;
  EFI_BOOT_SERVICES& services = BootServices();
  if (Failed(services.InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, nullptr)))
    return;
  services.UninstallProtocolInterface(handle, &guid, nullptr);
}

}  // namespace vorq::uefi
