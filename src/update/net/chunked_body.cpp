#include "update/net/chunked_body.h"

#include <algorithm>

#include "contracts/network_update.h"
#include "update/net/trace.h"

namespace vorq::net {
namespace {

// A size line may carry extensions, which are passed over; trailer fields are passed over too.
constexpr size_t kLongestLine = 1 * kKiB;
constexpr size_t kLongestTrailer = 16 * kKiB;
constexpr size_t kFirstCapacity = 64 * kKiB;
constexpr unsigned kHexadecimal = 16;

EFI_STATUS Refuse(std::string_view why) {
  NetDebugPrint("HTTP refused: %a\n", why);
  return kHttpFailure;
}

std::optional<uint64_t> ChunkSize(std::string_view line) {
  line = line.substr(0, line.find(';'));
  line = line.substr(0, line.find_last_not_of(" \t") + 1);
  return ParseUnsigned(Widen(line), kHexadecimal);
}

}  // namespace

EFI_STATUS ChunkedBody::Add(ByteView bytes) {
  while (!bytes.empty() && part_ != Part::Done) {
    if (part_ == Part::Data) {
      TRY(AddData(bytes));
    } else if (TRY(TakeLine(bytes))) {
      TRY(EndLine());
    }
  }
  return EFI_SUCCESS;
}

Result<bool> ChunkedBody::TakeLine(ByteView& bytes) {
  const auto end = std::ranges::find(bytes, '\n');
  const bool complete = end != bytes.end();
  const size_t taken = end - bytes.begin() + (complete ? 1 : 0);
  if (part_ == Part::Trailer && (trailer_size_ += taken) > kLongestTrailer) {
    return Refuse("trailer too long");
  }
  line_.append(bytes.begin(), end);
  bytes = bytes.subspan(taken);
  if (line_.size() > kLongestLine) return Refuse("chunk line too long");
  if (complete && line_.ends_with('\r')) line_.pop_back();
  return complete;
}

EFI_STATUS ChunkedBody::EndLine() {
  const std::string line = std::exchange(line_, {});
  switch (part_) {
    case Part::Size: {
      const std::optional<uint64_t> size = ChunkSize(line);
      if (!size) return Refuse("bad chunk size");
      if (*size > largest_ - size_) return Refuse("body too large");
      chunk_left_ = *size;
      part_ = *size == 0 ? Part::Trailer : Part::Data;
      return EFI_SUCCESS;
    }
    case Part::DataEnd:
      if (!line.empty()) return Refuse("chunk longer than its size");
      part_ = Part::Size;
      return EFI_SUCCESS;
    case Part::Trailer:
      if (line.empty()) part_ = Part::Done;
      return EFI_SUCCESS;
    case Part::Data:
    case Part::Done: break;
  }
  return EFI_SUCCESS;
}

EFI_STATUS ChunkedBody::AddData(ByteView& bytes) {
  const size_t count = std::min<uint64_t>(chunk_left_, bytes.size());
  TRY(Reserve(size_ + count));
  size_ += CopyBytes(MutableByteView(body_).subspan(size_), bytes.first(count));
  bytes = bytes.subspan(count);
  chunk_left_ -= count;
  if (chunk_left_ == 0) part_ = Part::DataEnd;
  return EFI_SUCCESS;
}

// Doubles the buffer, so that the copying grows with the size of the body alone.
EFI_STATUS ChunkedBody::Reserve(size_t size) {
  if (size <= body_.size()) return EFI_SUCCESS;
  const size_t capacity = std::min(largest_, std::max({size, 2 * body_.size(), kFirstCapacity}));
  Buffer larger = TRY(Buffer::Allocate(capacity));
  CopyBytes(larger, ByteView(body_).first(size_));
  body_ = std::move(larger);
  return EFI_SUCCESS;
}

Buffer ChunkedBody::Take() && {
  body_.Truncate(size_);
  return std::move(body_);
}

}  // namespace vorq::net
