// PPPoE frames (RFC 2516), with their Ethernet header, and the tags of the discovery stage.
#pragma once

#include <array>
#include <optional>

#include "base/text.h"
#include "base/wiped_bytes.h"

namespace vorq::net {

using MacAddress = std::array<uint8_t, 6>;
inline constexpr MacAddress kBroadcastAddress = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

enum class EtherType : uint16_t { Discovery = 0x8863, Session = 0x8864 };

enum class PppoeCode : uint8_t {
  SessionData = 0x00,
  Pado = 0x07,
  Padi = 0x09,
  Padr = 0x19,
  Pads = 0x65,
  Padt = 0xA7,
};

struct PppoeFrame {
  static constexpr uint8_t kVersionType = 0x11;

  // Fails for another version, and when LENGTH is more than there is. Views `bytes`.
  static Result<PppoeFrame> Parse(ByteView bytes);
  WipedBytes Serialize() const;
  // The header and the start of the payload; of PAP and CHAP only protocol, code and identifier.
  void Trace(std::string_view operation) const;

  MacAddress destination;
  MacAddress source;
  EtherType ether_type;
  PppoeCode code;
  uint16_t session_id;
  ByteView payload;
};

enum class TagType : uint16_t {
  EndOfList = 0x0000,
  ServiceName = 0x0101,
  AcName = 0x0102,
  HostUniq = 0x0103,
  AcCookie = 0x0104,
  ServiceNameError = 0x0201,
  AcSystemError = 0x0202,
  GenericError = 0x0203,
};

// Keeps every Service-Name, and the last tag of each other type. Views the payload.
struct DiscoveryTags {
  // Fails for a tag that is cut off, and for a Host-Uniq that cannot be ours.
  static Result<DiscoveryTags> Parse(ByteView payload);

  std::vector<ByteView> service_names;
  std::optional<ByteView> ac_name;
  std::optional<uint32_t> host_uniq;
  ByteView ac_cookie;
  std::string_view error_name;  // Empty without an error tag.
};

// Leaves the tag out when the frame has no room for it.
void AppendTag(Bytes& tags, TagType type, ByteView value);

}  // namespace vorq::net
