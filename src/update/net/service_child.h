// One instance of a network protocol on a card.
#pragma once

#include "base/scope.h"
#include "uefi/firmware.h"
#include "uefi/protocol.h"
#include "update/net/address.h"
#include "update/net/trace.h"

namespace vorq::net {

// What is traced before a step, and when it fails. An empty line is left out.
struct StepTraces {
  std::string_view before;
  std::string_view failure;
};

struct ChildTraces {
  StepTraces locate;
  StepTraces create;
  StepTraces open;
  StepTraces close;
  StepTraces destroy;
  std::string_view created;  // May hold a %x for the handle.
  std::string_view destroyed;
};

class ChildHandle : Pinned {
 public:
  ~ChildHandle() { Close(); }

  Result<void*> Open(EFI_HANDLE card, const EFI_GUID& binding, const EFI_GUID& protocol,
                     const ChildTraces& traces);
  EFI_STATUS Close();

 private:
  EFI_SERVICE_BINDING_PROTOCOL* binding_ = nullptr;
  EFI_HANDLE child_ = nullptr;
  std::optional<EFI_GUID> opened_;
  ChildTraces traces_;
};

// Closing it ends every request that the driver still holds, so declare it after their tokens,
// events and buffers.
template <typename Protocol>
class ServiceChild {
 public:
  EFI_STATUS Open(EFI_HANDLE card, const ChildTraces& traces) {
    Close();
    protocol_ = static_cast<Protocol*>(
        TRY(handle_.Open(card, Protocol::kBindingGuid, Protocol::kGuid, traces)));
    return EFI_SUCCESS;
  }
  EFI_STATUS Close() {
    protocol_ = nullptr;
    return handle_.Close();
  }

  // Leaves out the routes without a gateway, and stops at the first failure.
  EFI_STATUS AddRoutes(const Routes& routes,
                       void (*trace)(size_t index, const EFI_IP4_ROUTE_TABLE&) = nullptr) const {
    for (size_t i = 0; i < routes.size(); ++i) {
      EFI_IP4_ROUTE_TABLE route = routes[i];
      if (route.GatewayAddress == kNoAddress) continue;
      const EFI_STATUS status =
          protocol_->Routes(protocol_, /*DeleteRoute=*/false, &route.SubnetAddress,
                            &route.SubnetMask, &route.GatewayAddress);
      if (trace != nullptr) trace(i, route);
      TRY(status);
    }
    return EFI_SUCCESS;
  }

  explicit operator bool() const { return protocol_ != nullptr; }
  Protocol* Get() const { return protocol_; }
  Protocol& operator*() const { return *protocol_; }
  Protocol* operator->() const { return protocol_; }

 private:
  ChildHandle handle_;
  Protocol* protocol_ = nullptr;
};

// The cards that have the service binding; at least one.
Result<std::vector<EFI_HANDLE>> LocateCards(const EFI_GUID& binding,
                                            std::string_view failure_trace);

}  // namespace vorq::net
