// Looks for the boot logo as an operating system does, and logs the table and its image's header.
#include <bit>

#include "base/bytes.h"
#include "reference_board/common/log.h"
#include "uefi/abi/acpi.h"
#include "uefi/firmware.h"
#include "uefi/image_main.h"

namespace vorq::board {
namespace {

constexpr EFI_GUID kAcpiRootPointer = "8868E871-E4F1-11D3-BC22-0080C73C8881"_guid;
constexpr size_t kXsdtAddressOffset = 24;
constexpr size_t kBmpHeaderSize = 54;

ByteView Memory(uint64_t address, size_t size) {
  return ViewOf(std::bit_cast<void*>(address), size);
}

ByteView TableAt(uint64_t address) {
  return Memory(address, std::bit_cast<EFI_ACPI_DESCRIPTION_HEADER*>(address)->Length);
}

String Hex(ByteView bytes) {
  String text;
  for (const uint8_t byte : bytes) text += Format(u"%02x", byte);
  return text;
}

void ReportBgrt() {
  const auto root = std::bit_cast<uint64_t>(uefi::GetConfigTableByGuid(kAcpiRootPointer));
  const ByteView xsdt = TableAt(LoadUnsigned(Memory(root + kXsdtAddressOffset, sizeof(uint64_t))));
  for (const uint64_t address :
       ToElements<uint64_t>(xsdt.subspan(sizeof(EFI_ACPI_DESCRIPTION_HEADER)))) {
    const ByteView table = TableAt(address);
    if (AsciiFromBytes(table.first(4)) != "BGRT") continue;
    const uint64_t image = ReadAt<EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE>(table)->ImageAddress;
    Log(u"BGRT %s %s", Hex(table), Hex(Memory(image, kBmpHeaderSize)));
  }
  Log(u"ACPI tables read");
}

}  // namespace
}  // namespace vorq::board

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  vorq::board::ReportBgrt();
  while (true) vorq::uefi::StallMilliseconds(1);
}
