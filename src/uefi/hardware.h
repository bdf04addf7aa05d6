// The one seam through which the driver touches the machine without the firmware's help.
#pragma once

#include <cstdint>

#include "base/instance.h"

namespace vorq::uefi {

struct CpuIdResult {
  uint32_t eax;
  uint32_t ebx;
  uint32_t ecx;
  uint32_t edx;
};

// The runtime supplies it before the image entry, which hands it to what reads the machine.
class Hardware : public Instance<Hardware> {
 public:
  virtual uint8_t ReadPort8(uint16_t port) = 0;
  virtual uint16_t ReadPort16(uint16_t port) = 0;
  virtual uint32_t ReadPort32(uint16_t port) = 0;
  virtual void WritePort8(uint16_t port, uint8_t value) = 0;
  virtual void WritePort16(uint16_t port, uint16_t value) = 0;
  virtual void WritePort32(uint16_t port, uint32_t value) = 0;

  virtual uint8_t ReadMmio8(uint64_t address) = 0;
  virtual uint16_t ReadMmio16(uint64_t address) = 0;
  virtual uint32_t ReadMmio32(uint64_t address) = 0;
  virtual void WriteMmio8(uint64_t address, uint8_t value) = 0;
  virtual void WriteMmio16(uint64_t address, uint16_t value) = 0;
  virtual void WriteMmio32(uint64_t address, uint32_t value) = 0;

  virtual uint64_t ReadMsr(uint32_t index) = 0;
  virtual void WriteMsr(uint32_t index, uint64_t value) = 0;
  virtual CpuIdResult CpuId(uint32_t leaf) = 0;
  virtual uint64_t ReadTimeStamp() = 0;

 protected:
  ~Hardware() = default;
};

}  // namespace vorq::uefi
