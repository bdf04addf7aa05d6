// Ports, memory-mapped registers and the processor. A register holds what was last put or written
// there, and all ones before that; a test that needs a device with behaviour sets the hooks.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "uefi/hardware.h"

namespace vorq::fake {

class AddressSpace {
 public:
  struct Access {
    uint64_t address;
    uint32_t value;

    bool operator==(const Access&) const = default;
  };

  // The test's own access, of 1, 2 or 4 bytes.
  void Put(uint64_t address, uint32_t value, size_t size = 1);
  uint32_t Get(uint64_t address, size_t size = 1) const;

  // Answers a read, or nothing to leave it to the stored value.
  std::function<std::optional<uint32_t>(uint64_t address)> on_read;
  std::function<void(uint64_t address, uint32_t value)> on_write;
  std::vector<Access> writes;

  uint32_t Read(uint64_t address, size_t size) const;
  void Write(uint64_t address, uint32_t value, size_t size);

 private:
  std::map<uint64_t, uint8_t> bytes_;
};

class Hardware final : public uefi::Hardware {
 public:
  static constexpr uint64_t kTicksPerMicrosecond = 3000;

  AddressSpace ports;
  AddressSpace mmio;
  std::map<uint32_t, uint64_t> msrs;             // Others read 0.
  std::map<uint32_t, uefi::CpuIdResult> leaves;  // Others read 0.

  uint8_t ReadPort8(uint16_t port) override { return ports.Read(port, 1); }
  uint16_t ReadPort16(uint16_t port) override { return ports.Read(port, 2); }
  uint32_t ReadPort32(uint16_t port) override { return ports.Read(port, 4); }
  void WritePort8(uint16_t port, uint8_t value) override { ports.Write(port, value, 1); }
  void WritePort16(uint16_t port, uint16_t value) override { ports.Write(port, value, 2); }
  void WritePort32(uint16_t port, uint32_t value) override { ports.Write(port, value, 4); }

  uint8_t ReadMmio8(uint64_t address) override { return mmio.Read(address, 1); }
  uint16_t ReadMmio16(uint64_t address) override { return mmio.Read(address, 2); }
  uint32_t ReadMmio32(uint64_t address) override { return mmio.Read(address, 4); }
  void WriteMmio8(uint64_t address, uint8_t value) override { mmio.Write(address, value, 1); }
  void WriteMmio16(uint64_t address, uint16_t value) override { mmio.Write(address, value, 2); }
  void WriteMmio32(uint64_t address, uint32_t value) override { mmio.Write(address, value, 4); }

  uint64_t ReadMsr(uint32_t index) override { return msrs[index]; }
  void WriteMsr(uint32_t index, uint64_t value) override { msrs[index] = value; }
  uefi::CpuIdResult CpuId(uint32_t leaf) override { return leaves[leaf]; }
  // Follows the clock. A loop that reads nothing but this still sees time pass.
  uint64_t ReadTimeStamp() override;

 private:
  uint64_t last_read_at_ = 0;
  size_t reads_at_that_time_ = 0;
};

}  // namespace vorq::fake
