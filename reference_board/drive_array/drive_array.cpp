#include "reference_board/drive_array/drive_array.h"

#include "forms/drive_array.h"
#include "reference_board/common/log.h"
#include "reference_board/common/settings.h"
#include "uefi/firmware.h"
#include "uefi/pool.h"

namespace vorq::board {
namespace {

namespace compiled = forms::drive_array;

// Names the array's device node, and the marker protocol by which the driver holds it.
constexpr EFI_GUID kArrayGuid = "B45C19E8-3A7F-4D02-86D3-5F90E2C7A41B"_guid;

}  // namespace

EFI_STATUS DriveArray::Start() {
  status_ = static_cast<EFI_DRIVER_HEALTH_STATUS>(
      NumberSetting(u"array_health", EfiDriverHealthStatusRepairRequired));
  using uefi::InstalledProtocol;
  TRY(Publish(kArrayGuid, compiled::kPackageList));
  installed_.push_back(TRY(InstalledProtocol::Install(kArrayGuid, this, device_handle())));

  installed_.push_back(TRY(InstalledProtocol::Install(health_)));
  EFI_HANDLE driver = installed_.back().Handle();
  binding_.ImageHandle = uefi::ImageHandle();
  binding_.DriverBindingHandle = driver;
  installed_.push_back(TRY(InstalledProtocol::Install(names_, driver)));
  installed_.push_back(TRY(InstalledProtocol::Install(binding_, driver)));
  return EFI_SUCCESS;
}

bool DriveArray::IsArray(EFI_HANDLE controller, EFI_HANDLE child) const {
  return controller == device_handle() && child == nullptr;
}

void DriveArray::Recover(EFI_DRIVER_HEALTH_STATUS from, StringView how) {
  if (status_ != from) return;
  status_ = EfiDriverHealthStatusHealthy;
  Log(u"drive array: %s", how);
}

EFI_STATUS DriveArray::GetHealthStatus(Health* /*self*/, EFI_HANDLE controller, EFI_HANDLE child,
                                       EFI_DRIVER_HEALTH_STATUS* status,
                                       EFI_DRIVER_HEALTH_HII_MESSAGE** messages,
                                       EFI_HII_HANDLE* form) {
  const DriveArray& array = Get();
  if (status == nullptr) return EFI_INVALID_PARAMETER;
  if (controller != nullptr && !array.IsArray(controller, child)) return EFI_UNSUPPORTED;
  *status = array.status_;
  if (controller == nullptr) return EFI_SUCCESS;
  if (form != nullptr) {
    *form = *status == EfiDriverHealthStatusConfigurationRequired ? array.hii_handle() : nullptr;
  }
  if (messages != nullptr) {
    const EFI_STRING_ID text = *status == EfiDriverHealthStatusHealthy
                                   ? compiled::text::kInGoodOrder
                                   : compiled::text::kDrivesDiffer;
    const EFI_DRIVER_HEALTH_HII_MESSAGE list[] = {{array.hii_handle(), text}, {}};
    *messages = reinterpret_cast<EFI_DRIVER_HEALTH_HII_MESSAGE*>(
        TRY(uefi::CopyToPool(BytesOf(list))).Release());
  }
  return EFI_SUCCESS;
}

EFI_STATUS DriveArray::Repair(Health* /*self*/, EFI_HANDLE controller, EFI_HANDLE child,
                              EFI_DRIVER_HEALTH_REPAIR_NOTIFY /*notify*/) {
  if (!Get().IsArray(controller, child)) return EFI_UNSUPPORTED;
  Get().Recover(EfiDriverHealthStatusRepairRequired, u"repaired");
  return EFI_SUCCESS;
}

EFI_STATUS DriveArray::GetDriverName(Names* /*self*/, const char* /*language*/,
                                     const char16_t** name) {
  *name = u"Drive Array Driver";
  return EFI_SUCCESS;
}

EFI_STATUS DriveArray::GetControllerName(Names* /*self*/, EFI_HANDLE controller, EFI_HANDLE child,
                                         const char* /*language*/, const char16_t** name) {
  if (!Get().IsArray(controller, child)) return EFI_UNSUPPORTED;
  *name = u"Mirrored Drives";
  return EFI_SUCCESS;
}

EFI_STATUS DriveArray::Supported(Binding* /*self*/, EFI_HANDLE controller,
                                 const EFI_DEVICE_PATH_PROTOCOL* /*remaining*/) {
  return controller == Get().device_handle() ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS DriveArray::Bind(Binding* self, EFI_HANDLE controller,
                            const EFI_DEVICE_PATH_PROTOCOL* /*remaining*/) {
  void* marker = nullptr;
  return uefi::BootServices().OpenProtocol(controller, &kArrayGuid, &marker,
                                           self->DriverBindingHandle, controller,
                                           EFI_OPEN_PROTOCOL_BY_DRIVER);
}

EFI_STATUS DriveArray::Unbind(Binding* self, EFI_HANDLE controller, size_t /*child_count*/,
                              EFI_HANDLE* /*children*/) {
  Get().Recover(EfiDriverHealthStatusReconnectRequired, u"restarted");
  return uefi::BootServices().CloseProtocol(controller, &kArrayGuid, self->DriverBindingHandle,
                                            controller);
}

Result<EFI_BROWSER_ACTION_REQUEST> DriveArray::OnChange(const Call& call) {
  if (call.question == compiled::question::kUseFirstDrive) {
    Recover(EfiDriverHealthStatusConfigurationRequired, u"configured");
  }
  return EFI_BROWSER_ACTION_REQUEST_NONE;
}

}  // namespace vorq::board
