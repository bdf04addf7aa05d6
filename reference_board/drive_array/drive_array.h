// A driver that reports health, for a mirrored pair of drives that exists only here.
#pragma once

#include "base/instance.h"
#include "reference_board/common/form_owner.h"
#include "uefi/abi/component_name.h"
#include "uefi/abi/driver_binding.h"
#include "uefi/abi/driver_health.h"

namespace vorq::board {

// The array starts in the state that the setting "array_health" gives, "repair required" without
// one. A repair, its form's action or a reconnect makes it healthy, each in the state that asks
// for it.
class DriveArray : public FormOwner, public Instance<DriveArray> {
 public:
  EFI_STATUS Start();

 private:
  using Health = EFI_DRIVER_HEALTH_PROTOCOL;
  using Names = EFI_COMPONENT_NAME2_PROTOCOL;
  using Binding = EFI_DRIVER_BINDING_PROTOCOL;

  static EFI_STATUS GetHealthStatus(Health* self, EFI_HANDLE controller, EFI_HANDLE child,
                                    EFI_DRIVER_HEALTH_STATUS* status,
                                    EFI_DRIVER_HEALTH_HII_MESSAGE** messages, EFI_HII_HANDLE* form);
  static EFI_STATUS Repair(Health* self, EFI_HANDLE controller, EFI_HANDLE child,
                           EFI_DRIVER_HEALTH_REPAIR_NOTIFY notify);
  static EFI_STATUS GetDriverName(Names* self, const char* language, const char16_t** name);
  static EFI_STATUS GetControllerName(Names* self, EFI_HANDLE controller, EFI_HANDLE child,
                                      const char* language, const char16_t** name);
  static EFI_STATUS Supported(Binding* self, EFI_HANDLE controller,
                              const EFI_DEVICE_PATH_PROTOCOL* remaining);
  static EFI_STATUS Bind(Binding* self, EFI_HANDLE controller,
                         const EFI_DEVICE_PATH_PROTOCOL* remaining);
  static EFI_STATUS Unbind(Binding* self, EFI_HANDLE controller, size_t child_count,
                           EFI_HANDLE* children);

  // The form has no store.
  Result<String> ExtractConfig(StringView /*request*/) override { return EFI_NOT_FOUND; }
  EFI_STATUS RouteConfig(StringView /*configuration*/) override { return EFI_NOT_FOUND; }
  Result<EFI_BROWSER_ACTION_REQUEST> OnChange(const Call& call) override;

  bool IsArray(EFI_HANDLE controller, EFI_HANDLE child) const;
  void Recover(EFI_DRIVER_HEALTH_STATUS from, StringView how);

  EFI_DRIVER_HEALTH_STATUS status_ = EfiDriverHealthStatusHealthy;
  Health health_ = {GetHealthStatus, Repair};
  Names names_ = {GetDriverName, GetControllerName, "en-US;en"};
  Binding binding_ = {Supported, Bind, Unbind};
  std::vector<uefi::InstalledProtocol> installed_;
};

}  // namespace vorq::board
