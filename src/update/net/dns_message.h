// A DNS query for one A record, and the reading of its answer.
#pragma once

#include "update/net/address.h"

namespace vorq::net {

// EFI_INVALID_PARAMETER for a name with an empty label or one of more than 30 characters, and for
// one whose query would pass 128 bytes.
Result<Bytes> BuildDnsQuery(uint16_t identifier, std::string_view host);

// The first A record of a response to this very query. The reason for none is traced.
std::optional<Ipv4Address> CheckDnsAnswer(ByteView query, ByteView response);

}  // namespace vorq::net
