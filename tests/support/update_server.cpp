/*
 * Builds the packets and files that the far end of a network update sends, and makes a fake card
 * answer with them. Packets are written as hexadecimal text, which FromHex turns into bytes.
 * UpdateServer answers name queries and looks HTTP paths up in `files`; ScriptedConcentrator
 * compares each sent frame, as hexadecimal, with the keys of its script. Both work through
 * callbacks on the card that point back to the server object, so that object must neither move nor
 * die while the card is in use.
 */
#include "support/update_server.h"

#include <zlib.h>

#include <random>

#include "base/byte_writer.h"
#include "fake/firmware.h"

namespace vorq::test {
namespace {

// Two addresses of 6 bytes and the type put the code at offset 15, the session at 16, the length
// at 18 and the payload at 20. ScriptedConcentrator relies on these offsets.
Bytes PppoeFrame(uint16_t ether_type, uint8_t code, uint8_t session, ByteView payload) {
  ByteWriter frame;
  frame.Append(FromHex("020000000001 0200000000AC")).BigEndianU16(ether_type).U8(0x11).U8(code);
  return frame.BigEndianU16(session).BigEndianU16(payload.size()).Append(payload).Take();
}

}  // namespace

Bytes FromHex(std::string_view hex) {
  Bytes digits;
  for (const char digit : hex) {
    if (digit != ' ') digits.push_back(HexDigitValue(digit).value());
  }
  Bytes bytes;
  // An odd number of digits throws from at(), so a mistyped constant does not pass unnoticed.
  for (size_t at = 0; at < digits.size(); at += 2)
    bytes.push_back(digits[at] << 4 | digits.at(at + 1));
  return bytes;
}

std::string ToHex(ByteView bytes) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string hex;
  for (const uint8_t byte : bytes) hex += {kDigits[byte >> 4], kDigits[byte & 15]};
  return hex;
}

Bytes SampleImage(size_t size) {
  // The default seed gives the same bytes on each run, and a smaller image is the beginning of a
  // larger one.
  std::minstd_rand random;
  Bytes image;
  while (image.size() < size) {
    const size_t distance = 1 + random() % 20000;
    const bool repeats = distance <= image.size() && random() % 2 == 0;
    for (size_t count = 3 + random() % 24; count > 0; --count) {
      // A distance shorter than the run copies bytes that the run itself has just added. Fresh
      // bytes are shifted right by 0 to 3 bits, which makes small values more frequent.
      image.push_back(repeats ? image[image.size() - distance] : random() % 256 >> random() % 4);
    }
  }
  // The last run can overshoot by up to 25 bytes.
  image.resize(size);
  return image;
}

Bytes Deflate(ByteView plain, int level, int strategy) {
  z_stream stream = {};
  // Negative window bits give a raw stream without zlib's header and checksum, which is the form a
  // zip entry holds.
  deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, strategy);
  Bytes packed(deflateBound(&stream, plain.size()) + kKiB);
  stream.next_in = const_cast<uint8_t*>(plain.data());
  stream.avail_in = plain.size();
  stream.next_out = packed.data();
  stream.avail_out = packed.size();
  deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

Bytes ZipOf(std::string_view name, ByteView content) {
  const Bytes packed = Deflate(content);
  ByteWriter zip;
  zip.Append(FromHex("504B0304 1400 0000 0800 0000 0000"));
  zip.U32(crc32(0, content.data(), content.size())).U32(packed.size()).U32(content.size());
  // The extra field of 4 bytes moves the data: with a name of 5 bytes it starts at 30 + 5 + 4 =
  // 39.
  return zip.U16(name.size()).U16(4).Append(ElementBytes(name)).Zeros(4).Append(packed).Take();
}

Bytes DnsResponse(ByteView query, uint8_t count, std::string_view answers) {
  // Copying the query keeps its identifier and question, to which the default answer's name points
  // back. `count` must agree with the records in `answers`.
  Bytes response = ByteWriter().Append(query).Append(FromHex(answers)).Take();
  response[2] = 0x81;
  response[3] = 0x80;
  response[7] = count;
  return response;
}

Bytes DiscoveryFrame(uint8_t code, std::string_view tags, uint8_t session) {
  return PppoeFrame(0x8863, code, session, FromHex(tags));
}

Bytes SessionFrame(std::string_view packet) { return PppoeFrame(0x8864, 0, 7, FromHex(packet)); }

// The last two keys include the identifier: the card's request 3 is refused with the values to
// use, and its request 4 is accepted. A card that numbers its requests otherwise gets no answer
// there.
ScriptedConcentrator::Script ScriptedConcentrator::PapPeer() {
  return {{"09", {DiscoveryFrame(0x07, kOfferTags)}},
          {"19", {DiscoveryFrame(0x65, kConfirmTags, 7)}},
          {"C02101", {SessionFrame("C021 0101 0008 0304 C023"), SessionFrame("C021 0200 0004")}},
          {"C02301", {SessionFrame("C023 0202 0005 00"), SessionFrame("8021 0101 0004")}},
          {"80210103", {SessionFrame("8021 0300 0010 0306 0A000002 8106 0A000035")}},
          {"80210104", {SessionFrame("8021 0200 0004")}}};
}

ScriptedConcentrator::ScriptedConcentrator(fake::NetworkCard& card) {
  constexpr size_t kCodeOffset = 15;
  constexpr size_t kProtocolOffset = 20;
  constexpr size_t kIdentifierOffset = 23;
  card.on_frame = [this, &card](ByteView frame) {
    // Code 0 marks a session frame, which is matched from its protocol on; discovery frames are
    // matched from their code.
    const bool is_session = frame[kCodeOffset] == 0;
    last_frame = ToHex(frame.subspan(is_session ? kProtocolOffset : kCodeOffset));
    for (const auto& [key, answers] : script) {
      if (!last_frame.starts_with(key)) continue;
      // Each answer is a copy, so the identifier filled in below does not change the script.
      for (Bytes answer : answers) {
        if (is_session && answer[kCodeOffset] == 0 && answer[kIdentifierOffset] == 0) {
          answer[kIdentifierOffset] = frame[kIdentifierOffset];
        }
        card.delayed_frames.emplace_back(fake::Firmware::Get().clock().now() + delay,
                                         std::move(answer));
      }
    }
  };
}

UpdateServer::UpdateServer(fake::NetworkCard& card) {
  card.on_datagram = [](ByteView query) { return DnsResponse(query); };
  card.on_request = [this](const std::string& request) -> std::string {
    // Noted before the lookup, so requests that end in 404 are listed too.
    requests.push_back(request);
    const auto file = files.find(std::string(Split(request, ' ').at(1)));
    if (file == files.end()) return "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
    const Bytes& body = file->second;
    return ("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n")
        .append(reinterpret_cast<const char*>(body.data()), body.size());
  };
}

}  // namespace vorq::test
