// The memory and string functions of C.
//
// Copies move several words at a time: the processor's string instructions are slow on an emulator
// and on the uncached memory of a frame buffer.

#include <cstddef>
#include <cstdint>

namespace {

using Word [[gnu::may_alias, gnu::aligned(1)]] = uint64_t;
constexpr size_t kStrideWords = 8;
constexpr size_t kStride = kStrideWords * sizeof(Word);

Word* Words(uint8_t* bytes) { return reinterpret_cast<Word*>(bytes); }
const Word* Words(const uint8_t* bytes) { return reinterpret_cast<const Word*>(bytes); }

void CopyUpwards(uint8_t* to, const uint8_t* from, size_t size) {
  for (; size >= kStride; size -= kStride, to += kStride, from += kStride) {
#pragma GCC unroll kStrideWords
    for (size_t i = 0; i < kStrideWords; ++i) Words(to)[i] = Words(from)[i];
  }
  for (; size >= sizeof(Word); size -= sizeof(Word), to += sizeof(Word), from += sizeof(Word)) {
    *Words(to) = *Words(from);
  }
  for (; size > 0; --size) *to++ = *from++;
}

void CopyDownwards(uint8_t* to, const uint8_t* from, size_t size) {
  while (size >= sizeof(Word)) {
    size -= sizeof(Word);
    *Words(to + size) = *Words(from + size);
  }
  while (size-- > 0) to[size] = from[size];
}

}  // namespace

extern "C" {

void* memcpy(void* to, const void* from, size_t size) {
  CopyUpwards(static_cast<uint8_t*>(to), static_cast<const uint8_t*>(from), size);
  return to;
}

void* memmove(void* to, const void* from, size_t size) {
  const bool starts_inside_source =
      reinterpret_cast<uintptr_t>(to) - reinterpret_cast<uintptr_t>(from) < size;
  const auto copy = starts_inside_source ? CopyDownwards : CopyUpwards;
  copy(static_cast<uint8_t*>(to), static_cast<const uint8_t*>(from), size);
  return to;
}

void* memset(void* memory, int value, size_t size) {
  constexpr uint64_t kEveryByte = 0x0101010101010101;
  const uint64_t word = static_cast<uint8_t>(value) * kEveryByte;
  auto* to = static_cast<uint8_t*>(memory);
  for (; size >= kStride; size -= kStride, to += kStride) {
#pragma GCC unroll kStrideWords
    for (size_t i = 0; i < kStrideWords; ++i) Words(to)[i] = word;
  }
  for (; size >= sizeof(Word); size -= sizeof(Word), to += sizeof(Word)) *Words(to) = word;
  for (; size > 0; --size) *to++ = static_cast<uint8_t>(value);
  return memory;
}

int memcmp(const void* left, const void* right, size_t size) {
  const auto* a = static_cast<const uint8_t*>(left);
  const auto* b = static_cast<const uint8_t*>(right);
  size_t i = 0;
  while (size - i >= sizeof(Word) && *Words(a + i) == *Words(b + i)) i += sizeof(Word);
  while (i < size && a[i] == b[i]) ++i;
  return i == size ? 0 : a[i] - b[i];
}

void* memchr(const void* memory, int value, size_t size) {
  for (const auto* byte = static_cast<const uint8_t*>(memory); size > 0; --size, ++byte) {
    if (*byte == static_cast<uint8_t>(value)) return const_cast<uint8_t*>(byte);
  }
  return nullptr;
}

size_t strlen(const char* text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

int strncmp(const char* left, const char* right, size_t limit) {
  for (; limit > 0; --limit, ++left, ++right) {
    if (*left != *right) return static_cast<uint8_t>(*left) - static_cast<uint8_t>(*right);
    if (*left == '\0') break;
  }
  return 0;
}

int strcmp(const char* left, const char* right) { return strncmp(left, right, SIZE_MAX); }

char* strstr(const char* text, const char* wanted) {
  const size_t length = strlen(wanted);
  for (; strncmp(text, wanted, length) != 0; ++text) {
    if (*text == '\0') return nullptr;
  }
  return const_cast<char*>(text);
}

}  // extern "C"
