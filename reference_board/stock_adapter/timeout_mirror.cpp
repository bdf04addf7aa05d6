#include "reference_board/stock_adapter/timeout_mirror.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <tuple>

#include "reference_board/stock_adapter/stock_adapter.h"
#include "uefi/firmware.h"
#include "uefi/protocol.h"
#include "uefi/variable.h"

namespace vorq::board {
namespace {

using SetVariableFunction = decltype(EFI_RUNTIME_SERVICES::SetVariable);
using ConvertPointerFunction = EFI_STATUS (*)(size_t debug_disposition, void** address);

constexpr char16_t kTimeoutName[] = u"Timeout";
constexpr uint32_t kCopyAttributes = uefi::kStoredRuntime;

constinit SetVariableFunction stock_set_variable = nullptr;
constinit EFI_EVENT address_change = nullptr;

// The memory attributes table tells the operating system which runtime memory may run: the stock
// firmware gives that only to the code of the runtime images that it loaded before its own drivers
// were done, and marks the rest never to run. This image comes later, so an operating system that
// keeps to the table would fault at the first call of the mirror. At the switch to the operating
// system, a copy of the table gives the image's pages an entry of their own, read-only and
// executable: the image writes nothing once the runtime has moved to its virtual addresses, and
// the operating system applies the table only after that move, when the firmware has relocated
// every runtime image in place.
struct MemoryAttributesTable {
  static constexpr EFI_GUID kGuid = "DCFA911D-26EB-469F-A220-38B7DC461220"_guid;

  uint32_t version;
  uint32_t entries;
  uint32_t descriptor_size;
  uint32_t flags;
};

constexpr uint64_t kReadOnly = 0x20000;
constexpr uint64_t kNeverRun = 0x4000;
constexpr size_t kTableBytes = 4 * EFI_PAGE_SIZE;

constinit uint64_t image_start = 0;
constinit uint64_t image_end = 0;
constinit MemoryAttributesTable* image_table = nullptr;
constinit EFI_EVENT os_switch = nullptr;

EFI_MEMORY_DESCRIPTOR Entry(const MemoryAttributesTable& table, uint32_t index) {
  EFI_MEMORY_DESCRIPTOR entry;
  std::memcpy(&entry, reinterpret_cast<const uint8_t*>(&table + 1) + index * table.descriptor_size,
              sizeof(entry));
  return entry;
}

// A firmware that recorded the image's sections lets its code run already.
bool ImageMayRun(const MemoryAttributesTable& table) {
  for (uint32_t index = 0; index < table.entries; ++index) {
    const EFI_MEMORY_DESCRIPTOR entry = Entry(table, index);
    const uint64_t stop = entry.PhysicalStart + entry.NumberOfPages * EFI_PAGE_SIZE;
    if (entry.PhysicalStart < image_end && image_start < stop &&
        (entry.Attribute & kNeverRun) == 0) {
      return true;
    }
  }
  return false;
}

// Each entry split where the image starts and ends; false if the image may run already, or if
// the copy has no room.
bool CopyWithImageEntry(const MemoryAttributesTable& table) {
  const size_t size = table.descriptor_size;
  if (size < sizeof(EFI_MEMORY_DESCRIPTOR) || ImageMayRun(table)) return false;
  const auto* from = reinterpret_cast<const uint8_t*>(&table + 1);
  auto* to = reinterpret_cast<uint8_t*>(image_table + 1);
  const uint8_t* const end = reinterpret_cast<const uint8_t*>(image_table) + kTableBytes;
  *image_table = table;
  image_table->entries = 0;
  for (uint32_t index = 0; index < table.entries; ++index, from += size) {
    const EFI_MEMORY_DESCRIPTOR entry = Entry(table, index);
    const uint64_t start = entry.PhysicalStart;
    const uint64_t stop = start + entry.NumberOfPages * EFI_PAGE_SIZE;
    const bool holds_image = entry.Type == EfiRuntimeServicesCode;
    const uint64_t first = holds_image ? std::clamp(image_start, start, stop) : stop;
    const uint64_t last = holds_image ? std::clamp(image_end, start, stop) : stop;
    const uint64_t own = (entry.Attribute & ~kNeverRun) | kReadOnly;
    for (const auto& [part_start, part_stop, attributes] :
         {std::tuple(start, first, entry.Attribute), std::tuple(first, last, own),
          std::tuple(last, stop, entry.Attribute)}) {
      if (part_start == part_stop) continue;
      if (to + size > end) return false;
      EFI_MEMORY_DESCRIPTOR part = entry;
      part.PhysicalStart = part_start;
      part.NumberOfPages = (part_stop - part_start) / EFI_PAGE_SIZE;
      part.Attribute = attributes;
      std::memcpy(to, from, size);
      std::memcpy(to, &part, sizeof(part));
      to += size;
      ++image_table->entries;
    }
  }
  return true;
}

void OnSwitchToOs(EFI_EVENT /*event*/, void* /*context*/) {
  const auto* table = static_cast<const MemoryAttributesTable*>(
      uefi::GetConfigTableByGuid(MemoryAttributesTable::kGuid));
  if (table != nullptr && table != image_table && CopyWithImageEntry(*table)) {
    uefi::BootServices().InstallConfigurationTable(&MemoryAttributesTable::kGuid, image_table);
  }
}

EFI_STATUS KeepImageRunnable() {
  const auto* loaded = TRY(uefi::HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(uefi::ImageHandle()));
  image_start = reinterpret_cast<uint64_t>(loaded->ImageBase) & ~uint64_t{EFI_PAGE_SIZE - 1};
  image_end = AlignUp(reinterpret_cast<uint64_t>(loaded->ImageBase) + loaded->ImageSize,
                      uint64_t{EFI_PAGE_SIZE});
  void* table = nullptr;
  TRY(uefi::BootServices().AllocatePool(EfiRuntimeServicesData, kTableBytes, &table));
  image_table = static_cast<MemoryAttributesTable*>(table);
  return uefi::BootServices().CreateEvent(EVT_SIGNAL_EXIT_BOOT_SERVICES, TPL_NOTIFY, OnSwitchToOs,
                                          nullptr, &os_switch);
}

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
  TRY(KeepImageRunnable());
  TRY(uefi::BootServices().CreateEvent(EVT_SIGNAL_VIRTUAL_ADDRESS_CHANGE, TPL_NOTIFY,
                                       OnAddressChange, nullptr, &address_change));
  EFI_RUNTIME_SERVICES& services = uefi::RuntimeServices();
  stock_set_variable = services.SetVariable;
  services.SetVariable = MirroredSetVariable;
  uefi::UpdateTableCrc(services.Hdr);
  return EFI_SUCCESS;
}

}  // namespace vorq::board
