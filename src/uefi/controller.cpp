#include "uefi/controller.h"

#include "uefi/abi/component_name.h"
#include "uefi/abi/file_system.h"
#include "uefi/firmware.h"
#include "uefi/pool.h"
#include "uefi/protocol.h"

namespace vorq::uefi {
namespace {

using ComponentName = EFI_COMPONENT_NAME2_PROTOCOL;

// Its driver sits on every disk, and would name them all alike.
struct NameSource {
  EFI_GUID protocol;
  const char* language;
};
constexpr NameSource kNameSources[] = {
    {ComponentName::kGuid, "en-US"},
    {ComponentName::kGuid, "en"},
    {ComponentName::kIso639Guid, "eng"},
};

std::optional<String> AskDriver(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child) {
  for (const auto& [protocol, language] : kNameSources) {
    auto* names = HandleProtocol<ComponentName>(driver, protocol).ValueOr(nullptr);
    if (names == nullptr) continue;
    const char16_t* name = nullptr;
    const EFI_STATUS status = names->GetControllerName(names, controller, child, language, &name);
    if (Succeeded(status) && name != nullptr) return name;
  }
  return std::nullopt;
}

}  // namespace

std::vector<ProtocolUse> ListProtocolUses(EFI_HANDLE handle) {
  PoolPtr<EFI_GUID*> protocols;
  size_t protocol_count = 0;
  if (Failed(BootServices().ProtocolsPerHandle(handle, OutPtr(protocols), &protocol_count)))
    return {};

  std::vector<ProtocolUse> uses;
  for (const EFI_GUID* protocol : std::span(protocols.get(), protocol_count)) {
    PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> entries;
    size_t count = 0;
    if (Failed(BootServices().OpenProtocolInformation(handle, protocol, OutPtr(entries), &count)))
      continue;
    for (const auto& entry : std::span(entries.get(), count)) uses.push_back({entry, *protocol});
  }
  return uses;
}

ControllerName LookUpControllerName(EFI_HANDLE controller, EFI_HANDLE child) {
  const uint32_t wanted =
      child != nullptr ? EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER : EFI_OPEN_PROTOCOL_BY_DRIVER;
  ControllerName result;
  for (const ProtocolUse& use : ListProtocolUses(controller)) {
    if (use.protocol == EFI_DISK_IO_PROTOCOL_GUID || use.Attributes != wanted) continue;
    if (child != nullptr && use.ControllerHandle != child) continue;
    result.child_matched = child != nullptr;
    result.name = AskDriver(use.AgentHandle, controller, child);
    if (result.name) break;
  }
  return result;
}

}  // namespace vorq::uefi
