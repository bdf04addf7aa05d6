#include "uefi/runtime/processor_hardware.h"

#include <cstddef>
#include <new>

#include "uefi/hardware.h"

namespace vorq::uefi {
namespace {

constexpr int kHalfBits = 32;

template <typename Value>
Value In(uint16_t port) {
  Value value;
  asm volatile("in %1, %0" : "=a"(value) : "d"(port));
  return value;
}

template <typename Value>
void Out(uint16_t port, Value value) {
  asm volatile("out %0, %1" : : "a"(value), "d"(port));
}

template <typename Value>
volatile Value& At(uint64_t address) {
  return *reinterpret_cast<volatile Value*>(address);  // NOLINT(performance-no-int-to-ptr)
}

class ProcessorHardware final : public Hardware {
 public:
  uint8_t ReadPort8(uint16_t port) override { return In<uint8_t>(port); }
  uint16_t ReadPort16(uint16_t port) override { return In<uint16_t>(port); }
  uint32_t ReadPort32(uint16_t port) override { return In<uint32_t>(port); }
  void WritePort8(uint16_t port, uint8_t value) override { Out(port, value); }
  void WritePort16(uint16_t port, uint16_t value) override { Out(port, value); }
  void WritePort32(uint16_t port, uint32_t value) override { Out(port, value); }

  uint8_t ReadMmio8(uint64_t address) override { return At<uint8_t>(address); }
  uint16_t ReadMmio16(uint64_t address) override { return At<uint16_t>(address); }
  uint32_t ReadMmio32(uint64_t address) override { return At<uint32_t>(address); }
  void WriteMmio8(uint64_t address, uint8_t value) override { At<uint8_t>(address) = value; }
  void WriteMmio16(uint64_t address, uint16_t value) override { At<uint16_t>(address) = value; }
  void WriteMmio32(uint64_t address, uint32_t value) override { At<uint32_t>(address) = value; }

  uint64_t ReadMsr(uint32_t index) override {
    uint32_t low = 0;
    uint32_t high = 0;
    asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(index));
    return uint64_t{high} << kHalfBits | low;
  }

  void WriteMsr(uint32_t index, uint64_t value) override {
    asm volatile("wrmsr" : : "c"(index), "a"(value), "d"(value >> kHalfBits));
  }

  CpuIdResult CpuId(uint32_t leaf) override {
    CpuIdResult result;
    asm volatile("cpuid"
                 : "=a"(result.eax), "=b"(result.ebx), "=c"(result.ecx), "=d"(result.edx)
                 : "a"(leaf), "c"(0));
    return result;
  }

  uint64_t ReadTimeStamp() override { return __builtin_ia32_rdtsc(); }
};

}  // namespace

void StartProcessorHardware() {
  // Never destroyed: an image has no moment after which the machine is out of its reach.
  alignas(ProcessorHardware) static std::byte storage[sizeof(ProcessorHardware)];
  new (storage) ProcessorHardware;
}

}  // namespace vorq::uefi
