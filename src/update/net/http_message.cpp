#include "update/net/http_message.h"

#include <algorithm>

#include "contracts/network_update.h"

namespace vorq::net {
namespace {

constexpr size_t kLongestPath = 127;
constexpr size_t kLongestRequest = 1023;
constexpr unsigned kStatusOk = 200;
constexpr std::string_view kEndOfHead = "\r\n\r\n";

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r";
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

std::optional<uint64_t> ContentLength(std::string_view head) {
  constexpr std::string_view kField = "content-length:";
  for (const std::string_view line : Split(head, '\n')) {
    const std::string_view name = line.substr(0, kField.size());
    if (std::ranges::equal(name, kField, {}, ToLower<char>)) {
      return ParseUnsigned(Widen(Trimmed(line.substr(kField.size()))));
    }
  }
  return std::nullopt;
}

}  // namespace

Result<std::string> BuildGetRequest(std::string_view host, std::string_view path) {
  std::string request = "GET ";
  request.append(path).append(" HTTP/1.1\r\n");
  request.append("Accept: */*\r\n");
  request.append("Accept-Encoding: gzip, deflate\r\n");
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

MutableByteView HttpResponseReader::Space() {
  return (body_ ? MutableByteView(*body_) : MutableElementBytes(head_)).subspan(filled_);
}

EFI_STATUS HttpResponseReader::Commit(size_t count) {
  if (count > Space().size()) return kHttpFailure;
  const size_t searched = filled_ - std::min(filled_, kEndOfHead.size());
  filled_ += count;
  if (body_) return EFI_SUCCESS;

  const std::string_view received(head_.data(), filled_);
  const size_t end = received.find(kEndOfHead, searched);
  if (end == std::string_view::npos) return filled_ < kLongestHead ? EFI_SUCCESS : kHttpFailure;
  const std::string_view head = received.substr(0, end);
  const std::optional<uint64_t> length = ContentLength(head);
  if (GetResponseCode(head) != kStatusOk || !length || *length > largest_body_) return kHttpFailure;
  body_ = TRY(Buffer::Allocate(*length));
  filled_ = CopyBytes(*body_, ElementBytes(received.substr(end + kEndOfHead.size())));
  return EFI_SUCCESS;
}

}  // namespace vorq::net
