#include "uefi/firmware.h"

#include <span>

namespace vorq::uefi {
namespace {

constexpr size_t kMicrosecondsPerMillisecond = 1000;

struct Binding {
  EFI_HANDLE image;
  EFI_SYSTEM_TABLE* system_table;
} binding;

}  // namespace

void Bind(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) { binding = {image, system_table}; }

EFI_HANDLE ImageHandle() { return binding.image; }
EFI_SYSTEM_TABLE& SystemTable() { return *binding.system_table; }
EFI_BOOT_SERVICES& BootServices() { return *SystemTable().BootServices; }
EFI_RUNTIME_SERVICES& RuntimeServices() { return *SystemTable().RuntimeServices; }

void UpdateTableCrc(EFI_TABLE_HEADER& header) {
  uint32_t crc = 0;
  header.CRC32 = 0;
  BootServices().CalculateCrc32(&header, header.HeaderSize, &crc);
  header.CRC32 = crc;
}

void* GetConfigTableByGuid(const EFI_GUID& guid) {
  const EFI_SYSTEM_TABLE& system = SystemTable();
  for (const auto& table : std::span(system.ConfigurationTable, system.NumberOfTableEntries)) {
    if (table.VendorGuid == guid) return table.VendorTable;
  }
  return nullptr;
}

Result<EFI_TIME> GetTime() {
  EFI_TIME time = {};
  TRY(RuntimeServices().GetTime(&time, nullptr));
  return time;
}

void StallMilliseconds(size_t milliseconds) {
  BootServices().Stall(milliseconds * kMicrosecondsPerMillisecond);
}

}  // namespace vorq::uefi
