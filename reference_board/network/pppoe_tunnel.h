// Makes a PPPoE session look like an Ethernet on which the access concentrator has every address.
#pragma once

#include <optional>

#include "base/bytes.h"
#include "contracts/network_update.h"

namespace vorq::board {

// The session frame for an Ethernet frame with an IP packet.
std::optional<Bytes> WrapIpFrame(const VorqPppoeData& session, ByteView frame);
// The Ethernet frame for a frame of this session with an IP packet.
std::optional<Bytes> UnwrapIpFrame(const VorqPppoeData& session, ByteView frame);
// The access concentrator's reply to an ARP request, which is not to be sent.
std::optional<Bytes> AnswerArpRequest(const VorqPppoeData& session, ByteView frame);

}  // namespace vorq::board
