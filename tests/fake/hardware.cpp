/*
 * Simulates device registers as a map of single bytes, with hooks that can answer a read or react
 * to a write, and derives the processor's time stamp from the fake clock.
 */
#include "fake/hardware.h"

#include <climits>

#include "fake/clock.h"
#include "fake/firmware.h"

namespace vorq::fake {
namespace {

constexpr size_t kReadsOfABusyWait = 64;
constexpr Microseconds kBusyWaitStep = 100;

}  // namespace

void AddressSpace::Put(uint64_t address, uint32_t value, size_t size) {
  // Lowest byte first: 0x1234 in 2 bytes puts 0x34 at `address` and 0x12 after it.
  for (size_t i = 0; i < size; ++i) bytes_[address + i] = value >> (i * CHAR_BIT);
}

uint32_t AddressSpace::Get(uint64_t address, size_t size) const {
  uint32_t value = 0;
  for (size_t i = 0; i < size; ++i) {
    const auto byte = bytes_.find(address + i);
    value |= (byte == bytes_.end() ? 0xFFU : byte->second) << (i * CHAR_BIT);
  }
  return value;
}

uint32_t AddressSpace::Read(uint64_t address, size_t size) const {
  const std::optional<uint32_t> answer = on_read ? on_read(address) : std::nullopt;
  return answer.value_or(Get(address, size));
}

void AddressSpace::Write(uint64_t address, uint32_t value, size_t size) {
  Put(address, value, size);
  // Stored and logged before the hook runs, so the hook can replace the value with Put.
  writes.push_back({address, value});
  if (on_write) on_write(address, value);
}

// Reading is free at first, so that a calibration against Stall comes out exact.
uint64_t Hardware::ReadTimeStamp() {
  Clock& clock = Firmware::Get().clock();
  if (std::exchange(last_read_at_, clock.now()) != clock.now()) reads_at_that_time_ = 0;
  // Reads 1 to 64 at one time leave the clock alone; the 65th advances it by 100 microseconds, or
  // 300000 ticks, and the count restarts with the next read.
  if (++reads_at_that_time_ > kReadsOfABusyWait) clock.Advance(kBusyWaitStep);
  return clock.now() * kTicksPerMicrosecond;
}

}  // namespace vorq::fake
