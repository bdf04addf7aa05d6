#include "reference_board/stock_adapter/timeout_mirror.h"

#include <iterator>

#include "reference_board/stock_adapter/stock_adapter.h"
#include "uefi/firmware.h"
#include "uefi/variable.h"

namespace vorq::board {
namespace {

using SetVariableFunction = decltype(EFI_RUNTIME_SERVICES::SetVariable);
using ConvertPointerFunction = EFI_STATUS (*)(size_t debug_disposition, void** address);

constexpr char16_t kTimeoutName[] = u"Timeout";
constexpr uint32_t kCopyAttributes = uefi::kStoredRuntime;

constinit SetVariableFunction stock_set_variable = nullptr;
constinit EFI_EVENT address_change = nullptr;

bool IsTimeout(const char16_t* name, const EFI_GUID* vendor) {
  if (name == nullptr || vendor == nullptr || *vendor != EFI_GLOBAL_VARIABLE) return false;
  for (size_t unit = 0; unit < std::size(kTimeoutName); ++unit) {
    if (name[unit] != kTimeoutName[unit]) return false;
  }
  return true;
}

EFI_STATUS MirroredSetVariable(const char16_t* name, const EFI_GUID* vendor, uint32_t attributes,
                               size_t size, const void* data) {
  const EFI_STATUS status = stock_set_variable(name, vendor, attributes, size, data);
  if (Succeeded(status) && IsTimeout(name, vendor)) {
    stock_set_variable(kTimeoutName, &kStandInVendor, kCopyAttributes, size, data);
  }
  return status;
}

// The operating system moves the runtime to virtual addresses; the firmware moves this image and
// the table's entries, and this unit moves the one pointer that it keeps.
void OnAddressChange(EFI_EVENT /*event*/, void* /*context*/) {
  const auto convert =
      reinterpret_cast<ConvertPointerFunction>(uefi::RuntimeServices().ConvertPointer);
  convert(0, reinterpret_cast<void**>(&stock_set_variable));
}

// What the stock firmware wrote is not the user's choice.
void RestoreTimeout() {
  const Result<Bytes> copy = uefi::GetVariableCopy({kTimeoutName, kStandInVendor});
  if (copy) {
    uefi::WriteVariable({kTimeoutName}, uefi::kStoredRuntime, *copy);
  } else {
    uefi::DeleteVariable({kTimeoutName});
  }
}

}  // namespace

EFI_STATUS InstallTimeoutMirror() {
  if (stock_set_variable != nullptr) return EFI_SUCCESS;
  RestoreTimeout();
  TRY(uefi::BootServices().CreateEvent(EVT_SIGNAL_VIRTUAL_ADDRESS_CHANGE, TPL_NOTIFY,
                                       OnAddressChange, nullptr, &address_change));
  EFI_RUNTIME_SERVICES& services = uefi::RuntimeServices();
  stock_set_variable = services.SetVariable;
  services.SetVariable = MirroredSetVariable;
  uefi::UpdateTableCrc(services.Hdr);
  return EFI_SUCCESS;
}

}  // namespace vorq::board
