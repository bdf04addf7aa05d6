// A response body that arrives in chunks, each after a line with its size in hexadecimal.
#pragma once

#include "base/buffer.h"

namespace vorq::net {

// Grows its buffer as the chunks come, but never beyond `largest` bytes of body. A failure is
// final and traced.
class ChunkedBody {
 public:
  explicit ChunkedBody(size_t largest) : largest_(largest) {}

  // Takes the next bytes of the stream; those after the end of the body are passed over.
  EFI_STATUS Add(ByteView bytes);

  bool IsComplete() const { return part_ == Part::Done; }
  size_t size() const { return size_; }
  Buffer Take() &&;

 private:
  enum class Part { Size, Data, DataEnd, Trailer, Done };

  // Collects one line; true with it in `line_` once its end has come.
  Result<bool> TakeLine(ByteView& bytes);
  EFI_STATUS EndLine();
  EFI_STATUS AddData(ByteView& bytes);
  EFI_STATUS Reserve(size_t size);

  size_t largest_;
  Part part_ = Part::Size;
  std::string line_;
  size_t trailer_size_ = 0;
  uint64_t chunk_left_ = 0;
  Buffer body_;
  size_t size_ = 0;
};

}  // namespace vorq::net
