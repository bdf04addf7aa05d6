#include "update/net/http_message.h"

#include <algorithm>

#include "contracts/network_update.h"
#include "update/net/trace.h"

namespace vorq::net {
namespace {

constexpr size_t kLongestPath = 127;
constexpr size_t kLongestRequest = 1023;
constexpr unsigned kStatusOk = 200;
constexpr unsigned kFirstRedirect = 300;
constexpr unsigned kLastRedirect = 399;
constexpr std::string_view kEndOfHead = "\r\n\r\n";

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r";
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

bool SameLetters(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, ToLower<char>, ToLower<char>);
}

// The value of the first field of that name.
std::optional<std::string_view> Field(std::string_view head, std::string_view name) {
  for (const std::string_view line : Split(head, '\n')) {
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos && SameLetters(line.substr(0, colon), name)) {
      return Trimmed(line.substr(colon + 1));
    }
  }
  return std::nullopt;
}

EFI_STATUS Refuse(std::string_view format, const auto&... arguments) {
  NetDebugPrint(format, arguments...);
  return kHttpFailure;
}

}  // namespace

// The client decodes no content coding, so it asks for none.
Result<std::string> BuildGetRequest(std::string_view host, std::string_view path) {
  std::string request = "GET ";
  request.append(path).append(" HTTP/1.1\r\n");
  request.append("Accept: */*\r\n");
  request.append("Accept-Encoding: identity\r\n");
  request.append("Host: ").append(host).append("\r\n");
  request.append("Connection: Keep-Alive\r\n\r\n");
  if (path.size() > kLongestPath || request.size() > kLongestRequest) return EFI_INVALID_PARAMETER;
  return request;
}

unsigned GetResponseCode(std::string_view head) {
  constexpr size_t kCodeOffset = std::string_view("HTTP/1.1 ").size();
  constexpr size_t kCodeDigits = 3;
  const size_t start = head.find("HTTP/");
  if (start == std::string_view::npos || head.size() - start < kCodeOffset) return 0;
  return ParseUnsigned(Widen(head.substr(start + kCodeOffset, kCodeDigits))).value_or(0);
}

HttpResponseReader::HttpResponseReader(size_t largest_body)
    : largest_body_(largest_body), head_(kLongestHead, '\0') {}

bool HttpResponseReader::IsComplete() const {
  if (const auto* body = std::get_if<Buffer>(&body_)) return filled_ == body->size();
  if (const auto* body = std::get_if<ChunkedBody>(&body_)) return body->IsComplete();
  return false;
}

size_t HttpResponseReader::BodySize() const {
  const auto* body = std::get_if<Buffer>(&body_);
  return body ? body->size() : 0;
}

size_t HttpResponseReader::BodyReceived() const {
  if (std::holds_alternative<Buffer>(body_)) return filled_;
  if (const auto* body = std::get_if<ChunkedBody>(&body_)) return body->size();
  return 0;
}

Buffer HttpResponseReader::TakeBody() && {
  if (auto* body = std::get_if<ChunkedBody>(&body_)) return std::move(*body).Take();
  return std::get<Buffer>(std::move(body_));
}

MutableByteView HttpResponseReader::Space() {
  if (auto* body = std::get_if<Buffer>(&body_)) return MutableByteView(*body).subspan(filled_);
  if (IsComplete()) return {};
  return MutableElementBytes(head_).subspan(filled_);
}

EFI_STATUS HttpResponseReader::Commit(size_t count) {
  if (count > Space().size()) return kHttpFailure;
  started_ = started_ || count > 0;
  if (std::holds_alternative<Buffer>(body_)) {
    filled_ += count;
    return EFI_SUCCESS;
  }
  if (auto* body = std::get_if<ChunkedBody>(&body_)) {
    return body->Add(ElementBytes(std::string_view(head_).substr(0, count)));
  }

  const size_t searched = filled_ - std::min(filled_, kEndOfHead.size());
  filled_ += count;
  const std::string_view received(head_.data(), filled_);
  const size_t end = received.find(kEndOfHead, searched);
  if (end == std::string_view::npos) {
    if (filled_ < kLongestHead) return EFI_SUCCESS;
    return Refuse("HTTP refused: head longer than %d bytes\n", kLongestHead);
  }
  return ReadHead(received.substr(0, end), ElementBytes(received.substr(end + kEndOfHead.size())));
}

// A redirection is not followed, and a body that is encoded is not decoded.
EFI_STATUS HttpResponseReader::ReadHead(std::string_view head, ByteView rest) {
  const unsigned status = GetResponseCode(head);
  if (status >= kFirstRedirect && status <= kLastRedirect) {
    return Refuse("HTTP refused: status %d, a redirection to %a\n", status,
                  Field(head, "Location").value_or(""));
  }
  if (status != kStatusOk) return Refuse("HTTP refused: status %d\n", status);
  const std::string_view encoding = Field(head, "Content-Encoding").value_or("identity");
  if (!SameLetters(encoding, "identity")) {
    return Refuse("HTTP refused: Content-Encoding %a\n", encoding);
  }
  filled_ = 0;
  if (const std::optional<std::string_view> transfer = Field(head, "Transfer-Encoding")) {
    if (!SameLetters(*transfer, "chunked")) {
      return Refuse("HTTP refused: Transfer-Encoding %a\n", *transfer);
    }
    // The rest is copied out before the head's buffer takes the next piece.
    ChunkedBody& body = body_.emplace<ChunkedBody>(largest_body_);
    return body.Add(rest);
  }
  const std::optional<uint64_t> length =
      ParseUnsigned(Widen(Field(head, "Content-Length").value_or("")));
  if (!length) return Refuse("HTTP refused: no Content-Length\n");
  if (*length > largest_body_) return Refuse("HTTP refused: Content-Length %d\n", *length);
  Buffer& body = body_.emplace<Buffer>(TRY(Buffer::Allocate(*length)));
  filled_ = CopyBytes(body, rest);
  return EFI_SUCCESS;
}

}  // namespace vorq::net
