// The one HTTP request that the update makes, and the reading of its response.
#pragma once

#include <variant>

#include "update/net/chunked_body.h"

namespace vorq::net {

// EFI_INVALID_PARAMETER for a path of more than 127 characters or a request of more than 1023.
Result<std::string> BuildGetRequest(std::string_view host, std::string_view path);

// The status of a response; 0 without a status line.
unsigned GetResponseCode(std::string_view head);

// Takes a response in pieces of any size. Only status 200 is accepted, without a content
// encoding, and with a Content-Length or a body in chunks. A refusal is traced with its reason.
class HttpResponseReader {
 public:
  static constexpr size_t kLongestHead = 16 * kKiB;

  explicit HttpResponseReader(size_t largest_body);

  // Where the next bytes are to be put; never empty until the response is complete.
  MutableByteView Space();
  // Says how many were put there. A failure is final.
  EFI_STATUS Commit(size_t count);

  bool IsComplete() const;
  // Whether any byte of the response has come.
  bool HasStarted() const { return started_; }
  // Both are 0 until the head is there; the size stays 0 for a body in chunks.
  size_t BodySize() const;
  size_t BodyReceived() const;
  Buffer TakeBody() &&;

 private:
  EFI_STATUS ReadHead(std::string_view head, ByteView rest);

  size_t largest_body_;
  bool started_ = false;
  // Holds the head, and then each piece of a body in chunks.
  std::string head_;
  std::variant<std::monostate, Buffer, ChunkedBody> body_;
  size_t filled_ = 0;  // Of the head until there is a body, then of a body of known size.
};

}  // namespace vorq::net
