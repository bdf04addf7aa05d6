// The one HTTP request that the update makes, and the reading of its response.
#pragma once

#include "base/buffer.h"
#include "base/text.h"

namespace vorq::net {

// EFI_INVALID_PARAMETER for a path of more than 127 characters or a request of more than 1023.
Result<std::string> BuildGetRequest(std::string_view host, std::string_view path);

// The status of a response; 0 without a status line.
unsigned GetResponseCode(std::string_view head);

// Takes a response in pieces of any size. Only status 200 with a Content-Length is accepted.
class HttpResponseReader {
 public:
  static constexpr size_t kLongestHead = 16 * kKiB;

  explicit HttpResponseReader(size_t largest_body);

  // Where the next bytes are to be put; never empty until the response is complete.
  MutableByteView Space();
  // Says how many were put there. A failure is final.
  EFI_STATUS Commit(size_t count);

  bool IsComplete() const { return body_ && filled_ == body_->size(); }
  // Both are 0 until the head is there.
  size_t BodySize() const { return body_ ? body_->size() : 0; }
  size_t BodyReceived() const { return body_ ? filled_ : 0; }
  Buffer TakeBody() && { return *std::move(body_); }

 private:
  size_t largest_body_;
  std::string head_;
  std::optional<Buffer> body_;
  size_t filled_ = 0;  // Of the head until there is a body, then of that.
};

}  // namespace vorq::net
