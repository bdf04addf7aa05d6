/*
 * Holds the checks and answers that the fake services share: rule violations, the priority check,
 * injected faults, unique tokens and the size protocol for output buffers.
 */
#include "fake/service.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "fake/events.h"
#include "fake/faults.h"
#include "fake/firmware.h"

// A fuzzer or a benchmark has no test to fail, so there it has to crash.
void vorq::fake::Violation(const std::string& what) {
  if (testing::UnitTest::GetInstance()->current_test_info() == nullptr) {
    std::fprintf(stderr, "firmware rule broken: %s\n", what.c_str());
    std::abort();
  }
  // This does not leave the caller, so a service goes on after a violation and still returns its
  // status.
  ADD_FAILURE() << "firmware rule broken: " << what;
}

void vorq::Fatal(const char* reason) {
  std::fprintf(stderr, "fatal: %s\n", reason);
  throw fake::FatalError{reason};
}

namespace vorq::fake {

void CheckPriority(std::string_view service, EFI_TPL highest) {
  const EFI_TPL tpl = Firmware::Get().events().tpl();
  if (tpl > highest) Violation(std::string(service) + " called at priority " + std::to_string(tpl));
}

std::optional<EFI_STATUS> Enter(std::string_view service, EFI_TPL highest) {
  CheckPriority(service, highest);
  return Firmware::Get().faults().Check(service);
}

void* NewToken() {
  constexpr uintptr_t kUnmappedAddress = 0x100000000000;
  static uintptr_t last = kUnmappedAddress;
  return reinterpret_cast<void*>(last += sizeof(void*));
}

EFI_STATUS CopyOut(ByteView bytes, size_t* size, void* buffer) {
  if (size == nullptr) return EFI_INVALID_PARAMETER;
  // The exchange stores the true size and yields the room the caller had. For 10 bytes and room
  // for 4, *size becomes 10 and nothing is copied. A null buffer is fine for such a size query,
  // but not once the room suffices.
  if (std::exchange(*size, bytes.size()) < bytes.size()) return EFI_BUFFER_TOO_SMALL;
  if (bytes.empty()) return EFI_SUCCESS;
  if (buffer == nullptr) return EFI_INVALID_PARAMETER;
  std::memcpy(buffer, bytes.data(), bytes.size());
  return EFI_SUCCESS;
}

}  // namespace vorq::fake
