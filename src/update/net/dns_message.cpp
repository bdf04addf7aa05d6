#include "update/net/dns_message.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "update/net/trace.h"

namespace vorq::net {
namespace {

constexpr size_t kHeaderSize = 12;
constexpr size_t kLongestLabel = 30;
constexpr size_t kLongestQuery = 128;
constexpr uint16_t kResponseFlag = 0x8000;
constexpr uint16_t kRecursionDesired = 0x0100;
constexpr uint16_t kRecursionAvailable = 0x0080;
constexpr uint16_t kQuestionCount = 1;
constexpr uint32_t kTypeAClassIn = 0x0001'0001;
constexpr uint8_t kPointerMark = 0xC0;

// A name ends with the empty label, or with a pointer to the rest of it.
EFI_STATUS SkipName(ByteReader& reader) {
  while (const uint8_t length = TRY(reader.U8())) {
    if ((length & kPointerMark) == kPointerMark) return reader.Skip(1);
    TRY(reader.Skip(length));
  }
  return EFI_SUCCESS;
}

Result<Ipv4Address> FindAddress(ByteReader& reader, uint16_t answer_count) {
  for (; answer_count > 0; --answer_count) {
    TRY(SkipName(reader));
    const uint32_t type_and_class = TRY(reader.BigEndianU32());
    TRY(reader.Skip(sizeof(uint32_t)));  // The time to live.
    const uint16_t length = TRY(reader.BigEndianU16());
    NetDebugPrint("AnswerLen = %d\n", length);
    const ByteView data = TRY(reader.Bytes(length));
    if (type_and_class == kTypeAClassIn && length == sizeof(Ipv4Address)) {
      return ReadAt<Ipv4Address>(data);
    }
  }
  return EFI_NOT_FOUND;
}

Result<Ipv4Address> ReadResponse(ByteView query, ByteView response) {
  const auto refuse = [](std::string_view why) { return Traced(EFI_PROTOCOL_ERROR, why); };
  ByteReader reader(response);
  if (!SameBytes(TRY(reader.Bytes(sizeof(uint16_t))), query.first(sizeof(uint16_t)))) {
    return refuse("Transaction ID wrong!\n");
  }
  const uint16_t flags = TRY(reader.BigEndianU16());
  if ((flags & kResponseFlag) == 0 || (flags & kRecursionAvailable) == 0) {
    return refuse("Query error: not standard query!\n");
  }
  if (TRY(reader.BigEndianU16()) != kQuestionCount) return refuse("question count wrong!\n");
  const uint16_t answer_count = TRY(reader.BigEndianU16());

  TRY(reader.Seek(kHeaderSize));
  const ByteView name = query.subspan(kHeaderSize, query.size() - kHeaderSize - sizeof(uint32_t));
  if (!SameBytes(TRY(reader.Bytes(name.size())), name)) return refuse("question query wrong!\n");
  if (TRY(reader.BigEndianU32()) != kTypeAClassIn) return refuse("Not Type A,Class IN!\n");
  return FindAddress(reader, answer_count);
}

}  // namespace

Result<Bytes> BuildDnsQuery(uint16_t identifier, std::string_view host) {
  ByteWriter query;
  query.BigEndianU16(identifier).BigEndianU16(kRecursionDesired).BigEndianU16(kQuestionCount);
  query.Zeros(kHeaderSize - query.Size());
  for (const std::string_view label : Split(host, '.')) {
    if (label.empty() || label.size() > kLongestLabel) return EFI_INVALID_PARAMETER;
    query.U8(label.size()).Append(ElementBytes(label));
  }
  query.U8(0).BigEndianU32(kTypeAClassIn);
  if (query.Size() > kLongestQuery) return EFI_INVALID_PARAMETER;
  return query.Take();
}

std::optional<Ipv4Address> CheckDnsAnswer(ByteView query, ByteView response) {
  const Result<Ipv4Address> address = ReadResponse(query, response);
  if (address) {
    NetDebugPrint("RemoteIP = %a\n", AddressText(*address));
    return *address;
  }
  if (address.Status() != EFI_PROTOCOL_ERROR) NetDebugPrint("no IP answer!\n");
  return std::nullopt;
}

}  // namespace vorq::net
