// From the firmware's call to ImageMain, and the end of an image that cannot go on.

#include <array>
#include <utility>

#include "base/fatal.h"
#include "uefi/abi/console.h"
#include "uefi/firmware.h"
#include "uefi/image_main.h"
#include "uefi/protocol.h"
#include "uefi/runtime/heap.h"
#include "uefi/runtime/processor_hardware.h"
#include "uefi/status_code.h"

// The linker's list: a marker, the constructors of global objects from last to first, and null.
extern "C" void (*const __CTOR_LIST__[])();

namespace vorq {
namespace {

constexpr uint32_t kIllegalSoftwareState = 0x03050007;

void RunConstructors() {
  size_t count = 0;
  while (__CTOR_LIST__[count + 1] != nullptr) ++count;
  for (; count > 0; --count) __CTOR_LIST__[count]();
}

bool IsApplication(EFI_HANDLE image) {
  const auto* loaded = uefi::FindProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
  return loaded != nullptr && loaded->ImageCodeType == EfiLoaderCode;
}

// Allocates nothing, since lack of memory may be what it has to report.
void Print(const char* text) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = uefi::SystemTable().ConOut;
  for (; console != nullptr && *text != '\0'; ++text) {
    const std::array<char16_t, 2> character = {static_cast<char16_t>(*text), u'\0'};
    console->OutputString(console, character.data());
  }
}

}  // namespace

void Fatal(const char* reason) {
  static constinit bool reporting = false;
  if (!std::exchange(reporting, true)) {
    Print("\r\nFatal error: ");
    Print(reason);
    Print("\r\n");
    uefi::ReportStatus(EFI_ERROR_CODE | EFI_ERROR_UNRECOVERED, kIllegalSoftwareState);
  }
  for (;;) asm volatile("cli; hlt");
}

extern "C" EFI_STATUS efi_main(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
  uefi::Bind(image, system_table);
  uefi::StartProcessorHardware();
  RunConstructors();
  const EFI_STATUS status = ImageMain(image);
  if (Failed(status) || IsApplication(image)) uefi::GetHeap().ReleaseChunks();
  return status;
}

}  // namespace vorq
