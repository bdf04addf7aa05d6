#include "update/net/service_child.h"

namespace vorq::net {

Result<void*> ChildHandle::Open(EFI_HANDLE card, const EFI_GUID& binding, const EFI_GUID& protocol,
                                const ChildTraces& traces) {
  traces_ = traces;
  NetDebugPrint(traces.locate.before);
  binding_ = TRY(Traced(uefi::HandleProtocol<EFI_SERVICE_BINDING_PROTOCOL>(card, binding),
                        traces.locate.failure));
  NetDebugPrint(traces.create.before);
  EFI_HANDLE child = nullptr;
  TRY(Traced(binding_->CreateChild(binding_, &child), traces.create.failure));
  if (child == nullptr) return Traced(EFI_LOAD_ERROR, traces.create.failure);
  child_ = child;
  NetDebugPrint(traces.created, reinterpret_cast<uintptr_t>(child));
  NetDebugPrint(traces.open.before);
  void* interface = nullptr;
  TRY(Traced(uefi::BootServices().OpenProtocol(child_, &protocol, &interface, uefi::ImageHandle(),
                                               child_, EFI_OPEN_PROTOCOL_BY_DRIVER),
             traces.open.failure));
  opened_ = protocol;
  if (interface == nullptr) return Traced(EFI_LOAD_ERROR, traces.open.failure);
  return interface;
}

EFI_STATUS ChildHandle::Close() {
  if (child_ == nullptr) return EFI_SUCCESS;
  if (const std::optional<EFI_GUID> protocol = std::exchange(opened_, std::nullopt)) {
    NetDebugPrint(traces_.close.before);
    Traced(uefi::BootServices().CloseProtocol(child_, &*protocol, uefi::ImageHandle(), child_),
           traces_.close.failure);
  }
  NetDebugPrint(traces_.destroy.before);
  TRY(Traced(binding_->DestroyChild(binding_, std::exchange(child_, nullptr)),
             traces_.destroy.failure));
  NetDebugPrint(traces_.destroyed);
  return EFI_SUCCESS;
}

Result<std::vector<EFI_HANDLE>> LocateCards(const EFI_GUID& binding,
                                            std::string_view failure_trace) {
  std::vector<EFI_HANDLE> cards = uefi::LocateHandles(binding);
  if (cards.empty()) return Traced(EFI_NOT_FOUND, failure_trace);
  return cards;
}

}  // namespace vorq::net
