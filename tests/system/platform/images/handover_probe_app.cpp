// Takes the machine over as an operating system does, and logs a variable before and after.

#include <array>

#include "tests/system/harness/take_over.h"
#include "uefi/image_main.h"

namespace vorq {
namespace {

// Uses nothing but the runtime services.
void LogLanguages() {
  std::array<char, 128> codes = {};
  size_t size = codes.size();
  uefi::RuntimeServices().GetVariable(u"PlatformLangCodes", &EFI_GLOBAL_VARIABLE, nullptr, &size,
                                      codes.data());
  board::LogParts({"languages: ", static_cast<const char*>(codes.data())});
}

EFI_STATUS Probe(EFI_HANDLE image) {
  LogLanguages();
  board::ExitBootServicesAsAnOs(image);
  LogLanguages();
  for (;;) asm volatile("hlt");
}

}  // namespace
}  // namespace vorq

EFI_STATUS ImageMain(EFI_HANDLE image) { return vorq::Probe(image); }
