/*
 * Searches blocks of memory for the bytes of a secret as they are given back. A FreedMemoryWatch
 * puts the secret's byte patterns into one process-wide State; while they are there, the heap's
 * free hook and the pool's calls of LookAtFreedMemory both end in Look, which notes what it finds.
 * The watch's end turns the notes into text and fails the test if there are any. Without
 * AddressSanitizer the hook is not installed, and only the pool's blocks are searched.
 */
#include "fake/freed_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "fake/service.h"

// Provided by AddressSanitizer; absent without it.
extern "C" {
__attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, size_t), void (*free_hook)(const volatile void*));
__attribute__((weak)) int __sanitizer_get_ownership(const volatile void* memory);
__attribute__((weak)) size_t __sanitizer_get_allocated_size(const volatile void* memory);
}

namespace vorq::fake {
namespace {

// The free hook may not allocate, so findings go into a fixed table.
constexpr size_t kMostFindings = 16;

struct Finding {
  const char* kind;
  size_t size;
};

struct State {
  const std::vector<Bytes>* secrets = nullptr;
  std::array<Finding, kMostFindings> findings{};
  // Goes on past the table's end: 17 finds give 16 entries and a closing ", ...".
  size_t count = 0;
  const void* pool_block = nullptr;  // Looked at already, as the pool gives it back.
  bool hooked = false;
};

State& Watch() {
  static State state;
  return state;
}

std::vector<Bytes> Forms(StringView secret) {
  const ByteView wide = ElementBytes(secret);
  const std::string narrow = Narrow(secret);
  std::vector<Bytes> forms(2);
  forms[0].assign(wide.begin(), wide.end());
  forms[1].assign(narrow.begin(), narrow.end());
  return forms;
}

void Look(ByteView block, const char* kind) {
  State& state = Watch();
  // An empty secret matches nothing, for the search then returns an empty range.
  const auto holds = [block](const Bytes& secret) {
    return !std::ranges::search(block, secret).empty();
  };
  if (state.secrets == nullptr || !std::ranges::any_of(*state.secrets, holds)) return;
  if (state.count < kMostFindings) state.findings[state.count] = {kind, block.size()};
  ++state.count;
}

void OnMalloc(const volatile void* /*memory*/, size_t /*size*/) {}

void OnFree(const volatile void* memory) {
  State& state = Watch();
  // LookAtFreedMemory has searched this block already, and a second look would count it twice. The
  // mark serves for one free only, as the heap may hand out the same address again.
  if (memory != nullptr && memory == state.pool_block) {
    state.pool_block = nullptr;
    return;
  }
  // Ownership comes before the size, which may be asked only of a block that the sanitizer's heap
  // handed out.
  if (state.secrets == nullptr || memory == nullptr || __sanitizer_get_ownership(memory) == 0) {
    return;
  }
  const auto* start = const_cast<const uint8_t*>(static_cast<const volatile uint8_t*>(memory));
  Look({start, __sanitizer_get_allocated_size(memory)}, "heap");
}

}  // namespace

FreedMemoryWatch::FreedMemoryWatch(StringView secret) {
  State& state = Watch();
  if (state.secrets != nullptr) Violation("two watches of freed memory at once");
  // Made before the watch begins, for the making leaves copies behind.
  auto* secrets = new std::vector<Bytes>(Forms(secret));
  state.count = 0;
  state.secrets = secrets;
  // The hooks stay in for the rest of the process, so they are installed once. Between watches,
  // null `secrets` makes OnFree return early.
  if (!state.hooked && __sanitizer_install_malloc_and_free_hooks != nullptr) {
    state.hooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
  }
}

FreedMemoryWatch::~FreedMemoryWatch() {
  const std::string findings = TakeFindings();
  // The pointer is cleared before the delete runs, or freeing the patterns would itself count as a
  // find.
  delete std::exchange(Watch().secrets, nullptr);
  EXPECT_EQ(findings, "") << "a secret was left in freed memory";
}

std::string FreedMemoryWatch::TakeFindings() {
  State& state = Watch();
  // Paused, for the text is made on the heap.
  const std::vector<Bytes>* secrets = std::exchange(state.secrets, nullptr);
  std::string text;
  for (const Finding& found :
       std::span(state.findings).first(std::min(state.count, kMostFindings))) {
    text += (text.empty() ? "" : ", ") + std::string(found.kind) + " " + std::to_string(found.size);
  }
  if (state.count > kMostFindings) text += ", ...";
  state.count = 0;
  state.secrets = secrets;
  return text;
}

void LookAtFreedMemory(ByteView block, const char* kind) {
  Watch().pool_block = block.data();
  Look(block, kind);
}

}  // namespace vorq::fake
