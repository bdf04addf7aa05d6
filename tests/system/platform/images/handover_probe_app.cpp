// Takes the machine over as an operating system does, and logs a variable before and after.

#include <array>

#include "reference_board/common/log.h"
#include "uefi/firmware.h"
#include "uefi/hardware.h"
#include "uefi/image_main.h"

namespace vorq {
namespace {

// Uses nothing but the runtime services.
void LogLanguages() {
  std::array<char, 128> codes = {};
  size_t size = codes.size();
  uefi::RuntimeServices().GetVariable(u"PlatformLangCodes", &EFI_GLOBAL_VARIABLE, nullptr, &size,
                                      codes.data());
  for (const std::string_view part :
       {"languages: ", static_cast<const char*>(codes.data()), "\n"}) {
    for (const char c : part) uefi::Hardware::Get().WritePort8(board::kDebugPort, c);
  }
}

EFI_STATUS Probe(EFI_HANDLE image) {
  LogLanguages();
  Bytes map(64 * kKiB);
  size_t key = 0;
  do {
    size_t size = map.size();
    size_t stride = 0;
    uint32_t version = 0;
    uefi::BootServices().GetMemoryMap(&size, reinterpret_cast<EFI_MEMORY_DESCRIPTOR*>(map.data()),
                                      &key, &stride, &version);
  } while (Failed(uefi::BootServices().ExitBootServices(image, key)));
  LogLanguages();
  for (;;) asm volatile("hlt");
}

}  // namespace
}  // namespace vorq

EFI_STATUS ImageMain(EFI_HANDLE image) { return vorq::Probe(image); }
