#include "engine/driver_health.h"

#include <algorithm>
#include <array>

#include "base/format.h"
#include "engine/driver_health_list.h"
#include "engine/engine.h"
#include "engine/forms/page_set.h"
#include "engine/forms/page_set_state.h"
#include "engine/hii_strings.h"
#include "engine/post_boxes.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "strings/engine.h"
#include "uefi/abi/component_name.h"
#include "uefi/controller.h"
#include "uefi/firmware.h"
#include "uefi/pool.h"
#include "uefi/protocol.h"
#include "uefi/variable.h"

namespace vorq::engine {
namespace {

using Health = EFI_DRIVER_HEALTH_PROTOCOL;
using Names = EFI_COMPONENT_NAME2_PROTOCOL;

constexpr uefi::VariableKey kControllerCount{u"DrvHealthCtrlCnt",
                                             "58279C2D-FB19-466E-B42E-CD437016DC25"_guid};
constexpr auto kDriverHealthStatusNames =
    std::to_array<StringView>({u"Healthy", u"Repair Required", u"Configuration Required", u"Failed",
                               u"Reconnect Required", u"Reboot Required"});
constexpr size_t kMostMessages = 15;

uintptr_t NumberOf(EFI_HANDLE handle) { return reinterpret_cast<uintptr_t>(handle); }

Result<EFI_HANDLE> FindHealthDriver(size_t position) {
  std::vector<EFI_HANDLE> drivers = uefi::LocateHandles(Health::kGuid);
  std::erase_if(drivers, [](EFI_HANDLE driver) { return !uefi::HandleProtocol<Health>(driver); });
  if (position >= drivers.size()) return EFI_NOT_FOUND;
  return drivers[position];
}

Result<EFI_DRIVER_HEALTH_STATUS> QueryStatus(EFI_HANDLE driver, EFI_HANDLE controller = nullptr,
                                             EFI_HANDLE child = nullptr) {
  Health* health = TRY(uefi::HandleProtocol<Health>(driver));
  EFI_DRIVER_HEALTH_STATUS status = EfiDriverHealthStatusHealthy;
  TRY(health->GetHealthStatus(health, controller, child, &status, nullptr, nullptr));
  return status;
}

EFI_STATUS Repair(EFI_HANDLE driver, const DriverHealthEntry& entry) {
  Health* health = TRY(uefi::HandleProtocol<Health>(driver));
  return health->Repair(health, entry.controller, entry.child, nullptr);
}

// The driver's own name without an entry, else the entry's; in the driver's first language.
std::optional<String> GetComponentName(EFI_HANDLE driver, const DriverHealthEntry* entry) {
  Names* names = uefi::FindProtocol<Names>(driver);
  if (names == nullptr) return std::nullopt;
  const std::string_view languages = names->SupportedLanguages ? names->SupportedLanguages : "";
  const std::string language(languages.substr(0, languages.find(';')));
  const char16_t* name = nullptr;
  const EFI_STATUS status = entry == nullptr
                                ? names->GetDriverName(names, language.c_str(), &name)
                                : names->GetControllerName(names, entry->controller, entry->child,
                                                           language.c_str(), &name);
  if (Failed(status) || name == nullptr) return std::nullopt;
  return name;
}

String MakeRow(const String& name, const Result<EFI_DRIVER_HEALTH_STATUS>& status) {
  if (!status || *status >= kDriverHealthStatusNames.size()) return name;
  return Format(u"%s     %s", name, kDriverHealthStatusNames[*status]);
}

std::vector<DriverHealthEntry> CollectDriverHealthControllers(EFI_HANDLE driver) {
  std::vector<DriverHealthEntry> entries;
  const auto add = [&](EFI_HANDLE controller, EFI_HANDLE child) {
    const auto status = QueryStatus(driver, controller, child);
    if (status) entries.push_back({controller, child, *status});
    return static_cast<bool>(status);
  };
  const std::vector<EFI_HANDLE> handles = uefi::LocateAllHandles();
  for (EFI_HANDLE controller : handles) {
    if (!add(controller, nullptr)) continue;
    for (EFI_HANDLE child : handles) add(controller, child);
  }
  return entries;
}

// All that a driver says about a controller.
struct HealthReport {
  EFI_DRIVER_HEALTH_STATUS status = EfiDriverHealthStatusHealthy;
  String messages;
  EFI_HII_HANDLE form = nullptr;
};

Result<HealthReport> QueryReport(EFI_HANDLE driver, const DriverHealthEntry& entry) {
  Health* health = TRY(uefi::HandleProtocol<Health>(driver));
  HealthReport report;
  uefi::PoolPtr<EFI_DRIVER_HEALTH_HII_MESSAGE[]> list;
  const EFI_STATUS status = health->GetHealthStatus(
      health, entry.controller, entry.child, &report.status, uefi::OutPtr(list), &report.form);
  TRY(status);
  for (size_t i = 0; list && i < kMostMessages && list[i].HiiHandle != nullptr; ++i) {
    if (const auto text = GetHiiString(list[i].HiiHandle, list[i].StringId)) {
      report.messages += *text + u'\n';
    }
  }
  return report;
}

void ShowDriverHealthMessages(const HealthReport& report) {
  if (!report.messages.empty())
    (void)ShowMessageBox(GetOwnString(strings::kDriverHealth), report.messages);
}

bool Confirm(StringId question) {
  const Result<uint8_t> button = ShowMessageBox(GetOwnString(strings::kDriverHealth),
                                                GetOwnString(question), PostBoxType::OkCancel);
  return button && *button == 0;
}

// Makes the driver's form a sub-page of the row, which the screens follow next.
void OpenConfigurationForm(Engine& engine, ControlRecord& row, const HealthReport& report) {
  if (report.form == nullptr) return;
  ShowDriverHealthMessages(report);
  for (const PageRef& page : engine.page_set().pages) {
    if (page->hii_handle != report.form) continue;
    row.destination_page = page->page_number;
    page->flags &= ~kPageHidden;
    AdoptPage(engine.page_set(), page->page_number, row.page_number);
    return;
  }
}

void Reconnect(EFI_HANDLE controller) {
  uefi::BootServices().DisconnectController(controller, nullptr, nullptr);
  uefi::BootServices().ConnectController(controller, nullptr, nullptr, /*Recursive=*/true);
}

void RepairAllAndReboot(DriverHealthList& list) {
  for (const DriverHealthEntry& entry : std::exchange(list.entries, {})) {
    if (entry.status == EfiDriverHealthStatusRepairRequired) Repair(list.driver, entry);
  }
  uefi::RuntimeServices().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

// Whether the device holds, or is held through, one of the handles or whatever holds those.
bool IsManagedByController(std::vector<EFI_HANDLE> handles, EFI_HANDLE device) {
  constexpr uint32_t kManaging =
      EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER;
  for (size_t visited = 0; visited < handles.size(); ++visited) {
    for (const uefi::ProtocolUse& use : uefi::ListProtocolUses(handles[visited])) {
      if ((use.Attributes & kManaging) == 0) continue;
      if (use.AgentHandle == device || use.ControllerHandle == device) return true;
      if (std::find(handles.begin(), handles.end(), use.AgentHandle) == handles.end()) {
        handles.push_back(use.AgentHandle);
      }
    }
  }
  return false;
}

bool IsHealthManagedDevice(EFI_HANDLE device) {
  return IsManagedByController(uefi::LocateHandles(Health::kGuid), device);
}

}  // namespace

std::optional<String> GetDriverHealthLine(size_t driver) {
  const Result<EFI_HANDLE> handle = FindHealthDriver(driver);
  if (!handle) return std::nullopt;
  const auto status = QueryStatus(*handle);
  if (const auto name = GetComponentName(*handle, nullptr)) return MakeRow(*name, status);
  if (const auto path = uefi::DevicePath::OfHandle(*handle)) {
    return MakeRow(uefi::FormatDevicePathText(*path), status);
  }
  return Format(u"Driver At Handle %x", NumberOf(*handle));
}

EFI_STATUS UpdateDriverHealthCount(Engine& engine, size_t driver) {
  DriverHealthList& list = engine.driver_health();
  list.entries.clear();
  if (const Result<EFI_HANDLE> handle = FindHealthDriver(driver)) {
    list = {*handle, CollectDriverHealthControllers(*handle)};
  }
  const uint64_t count = list.entries.size();
  TRY(uefi::WriteVariable(kControllerCount, uefi::kVolatile, BytesOf(count)));
  if (const auto index =
          FindVariableByName(engine.variables(), kControllerCount.name, kControllerCount.vendor)) {
    engine.values().cache.RefreshCachedVariable(*index);
  }
  return EFI_SUCCESS;
}

std::optional<String> GetControllerHealthLine(DriverHealthList& list, size_t controller) {
  if (controller >= list.entries.size()) return std::nullopt;
  DriverHealthEntry& entry = list.entries[controller];
  const auto status = QueryStatus(list.driver, entry.controller, entry.child);
  if (!status) return std::nullopt;
  entry.status = *status;
  const String unnamed =
      Format(u"Controller %x Child %x", NumberOf(entry.controller), NumberOf(entry.child));
  return MakeRow(GetComponentName(list.driver, &entry).value_or(unnamed), status);
}

void ProcessDriverHealthAction(Engine& engine, ControlRecord& row, size_t controller) {
  DriverHealthList& list = engine.driver_health();
  if (controller >= list.entries.size()) return;
  const DriverHealthEntry entry = list.entries[controller];
  if (entry.status == EfiDriverHealthStatusReconnectRequired) {
    if (Confirm(strings::kProceedWithReconnect)) Reconnect(entry.controller);
    return;
  }
  if (entry.status == EfiDriverHealthStatusRebootRequired) {
    if (Confirm(strings::kProceedWithReboot)) RepairAllAndReboot(list);
    return;
  }
  if (entry.status > EfiDriverHealthStatusRebootRequired) return;
  if (entry.status == EfiDriverHealthStatusRepairRequired && Failed(Repair(list.driver, entry))) {
    return;
  }
  const Result<HealthReport> report = QueryReport(list.driver, entry);
  if (!report) return;
  const bool needed_configuration = entry.status == EfiDriverHealthStatusConfigurationRequired;
  if (!needed_configuration) ShowDriverHealthMessages(*report);
  if (needed_configuration || (entry.status != EfiDriverHealthStatusFailed &&
                               report->status == EfiDriverHealthStatusConfigurationRequired)) {
    OpenConfigurationForm(engine, row, *report);
  }
}

EFI_STATUS RepairDeviceBeforeBoot(const uefi::DevicePath& path) {
  EFI_HANDLE device = TRY(uefi::LocateDevicePath(EFI_DEVICE_PATH_PROTOCOL::kGuid, path)).handle;
  if (!IsHealthManagedDevice(device)) return EFI_UNSUPPORTED;
  if (TRY(QueryStatus(device, device)) == EfiDriverHealthStatusRepairRequired &&
      Failed(Repair(device, {device}))) {
    return EFI_UNSUPPORTED;
  }
  const auto status = QueryStatus(device, device);
  return status && *status == EfiDriverHealthStatusHealthy ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

}  // namespace vorq::engine
