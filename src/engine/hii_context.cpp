#include "engine/hii_context.h"

#include "uefi/firmware.h"
#include "uefi/protocol.h"

namespace vorq::engine {

HiiContext::HiiContext() {
  const auto* packages = uefi::FindProtocol<EFI_HII_PACKAGE_LIST_HEADER>(uefi::ImageHandle());
  database = uefi::FindProtocol<EFI_HII_DATABASE_PROTOCOL>();
  if (packages == nullptr || database == nullptr) return;
  if (Failed(database->NewPackageList(database, packages, nullptr, &own_handle))) {
    own_handle = nullptr;
  }
}

HiiContext::~HiiContext() {
  if (own_handle != nullptr) database->RemovePackageList(database, own_handle);
}

EFI_STATUS HiiContext::LocateProtocols() {
  font = TRY(uefi::LocateProtocol<EFI_HII_FONT_PROTOCOL>());
  database = TRY(uefi::LocateProtocol<EFI_HII_DATABASE_PROTOCOL>());
  strings = TRY(uefi::LocateProtocol<EFI_HII_STRING_PROTOCOL>());
  routing = TRY(uefi::LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>());
  return EFI_SUCCESS;
}

}  // namespace vorq::engine
