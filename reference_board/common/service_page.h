// Memory that the board shares with the host, as a test fixture is wired to a board on the bench.
// tests/system/harness/service.py is the host's side.
#pragma once

#include <array>

#include "base/bytes.h"
#include "base/guid.h"

namespace vorq::board {

enum class ServiceOperation : uint32_t {
  GetVariable = 1,
  SetVariable,
  ListVariables,     // Answers lines of "vendor name", in UTF-16.
  MeasureFrameUnit,  // Answers a count of time-stamp ticks.
  MeasureMemory,     // Answers the free bytes now, and the fewest since the last such request.
  MeasureStack,      // Answers the size of the drivers' stack, and the most of it used so far.
};

struct ServiceRequest {
  ServiceOperation operation;
  uint32_t attributes;
  EFI_STATUS status;
  uint64_t size;
  EFI_GUID vendor;
  std::array<char16_t, 128> name;
  std::array<uint8_t, 256 * kKiB> data;
};

struct BlitRecord {
  uint64_t poll_time;  // Of the last poll before it: transfers that share it are one frame.
  uint64_t end_time;
  uint64_t pixels;
};

struct TextCell {
  char16_t character;
  uint16_t attribute;
};

// The loader installs it as a protocol. It keeps its contents over a reset.
struct ServicePage {
  static constexpr EFI_GUID kGuid = "7C95A1E3-6B28-4F04-AD39-E8417D2C5B96"_guid;

  // While the host keeps this set, the loader waits and leaves the flash chip unread.
  volatile uint32_t hold_loader;
  volatile uint32_t loader_waiting;

  // While the host keeps this set, a starting board serves requests and starts no other driver.
  volatile uint32_t hold;
  volatile uint32_t starts;

  // A request is open while the two numbers differ.
  volatile uint32_t request_number;
  volatile uint32_t reply_number;
  ServiceRequest request;

  // A poll is a look at the keyboard that found no key: the sign of a program that waits for one.
  uint64_t polls;
  uint64_t poll_time;  // When a poll last found no key.
  uint64_t polls_since_input;
  uint64_t keys_taken;
  uint64_t pointer_reports;
  uint64_t pointer_reports_pending;
  uint64_t input_time;  // When the last key or pointer report was handed to its reader.

  uint64_t screen_width;
  uint64_t screen_height;
  uint64_t blit_count;
  std::array<BlitRecord, 1024> blits;  // A ring.
  std::array<std::array<TextCell, 256>, 64> text;

  void NoteInput(uint64_t time) {
    input_time = time;
    polls_since_input = 0;
  }
};
static_assert(sizeof(ServicePage) == 352'656);

}  // namespace vorq::board
