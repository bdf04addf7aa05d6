#include "update/image/lzma.h"

#include <lzma.h>

#include <algorithm>

#include "base/scope.h"

namespace vorq::update {
namespace {

struct [[gnu::packed]] LzmaHeader {
  uint8_t properties;
  uint32_t dictionary_size;
  uint64_t output_size;
};

constexpr uint64_t kUnknownSize = UINT64_MAX;
constexpr size_t kFirstGuess = 64 * kKiB;
constexpr size_t kGuessGrowth = 4;

// EFI_BUFFER_TOO_SMALL when the stream goes on beyond `capacity`.
Result<Buffer> DecodeUpTo(size_t capacity, LzmaHeader header, ByteView body) {
  // The decoder allocates the dictionary that the header asks for; none need exceed the output.
  header.dictionary_size =
      static_cast<uint32_t>(std::min<size_t>(header.dictionary_size, capacity));
  // The spare byte lets the decoder see the end of a stream that fills the capacity.
  Buffer output = TRY(Buffer::Allocate(capacity + 1));
  lzma_stream decoder = {};
  const ScopeExit end([&] { lzma_end(&decoder); });
  lzma_ret result = lzma_alone_decoder(&decoder, UINT64_MAX);
  decoder.next_out = output.data();
  decoder.avail_out = output.size();
  for (const ByteView input : {BytesOf(header), body}) {
    decoder.next_in = input.data();
    decoder.avail_in = input.size();
    if (result == LZMA_OK) result = lzma_code(&decoder, LZMA_RUN);
  }
  if (result == LZMA_MEM_ERROR) return EFI_OUT_OF_RESOURCES;
  if (decoder.total_out > capacity) return EFI_BUFFER_TOO_SMALL;
  if (result != LZMA_STREAM_END) return EFI_INVALID_PARAMETER;
  output.Truncate(decoder.total_out);
  return output;
}

}  // namespace

Result<Buffer> DecodeLzma(ByteView stream, size_t limit) {
  if (stream.size() <= sizeof(LzmaHeader)) return EFI_INVALID_PARAMETER;
  LzmaHeader header = *ReadAt<LzmaHeader>(stream);
  const ByteView body = stream.subspan(sizeof(header));
  if (header.output_size != kUnknownSize) {
    header.output_size = static_cast<uint32_t>(header.output_size);
    if (header.output_size > limit) return EFI_OUT_OF_RESOURCES;
    return DecodeUpTo(header.output_size, header, body);
  }
  for (size_t guess = kFirstGuess;; guess *= kGuessGrowth) {
    Result<Buffer> output = DecodeUpTo(std::min(guess, limit), header, body);
    if (output.Status() != EFI_BUFFER_TOO_SMALL) return output;
    if (guess >= limit) return EFI_OUT_OF_RESOURCES;
  }
}

}  // namespace vorq::update
