#include "fake/firmware.h"
#include "fuzz/fuzz.h"
#include "support/update_server.h"
#include "update/net/dns_message.h"

namespace vorq::fuzz {

static Bytes Query() { return *net::BuildDnsQuery(1, "update.test"); }

std::vector<Bytes> Seeds() {
  return {test::DnsResponse(Query()), test::DnsResponse(Query(), 2,
                                                        "C00C 0005 0001 00000005 0003 016100"
                                                        "016100 0001 0001 00000005 0004 01020304")};
}

}  // namespace vorq::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vorq::fake::Firmware firmware;
  firmware.log().trace.clear();
  vorq::net::CheckDnsAnswer(vorq::fuzz::Query(), {data, size});
  return 0;
}
