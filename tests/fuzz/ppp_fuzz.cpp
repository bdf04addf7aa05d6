// The input is a run of packets with their protocol field, each after its length.
#include "base/byte_reader.h"
#include "fake/firmware.h"
#include "fuzz/fuzz.h"
#include "support/update_server.h"
#include "update/net/ppp/ppp_context.h"

namespace vorq::fuzz {

std::vector<Bytes> Seeds() {
  const std::string ipcp =
      "0C00 8021 0101 000A 0306 0A000001  0C00 8021 0402 000A 8306 00000000"
      "0C00 8021 0303 000A 0306 0A000002  0600 8021 0204 0004  0A00 C021 0905 0008 01020304"
      "0600 8057 0101 0004  0600 C021 0506 0004";
  return {test::FromHex("1000 C021 0101 000E 0304 C023 0506 01020304  0600 C021 0201 0004"
                        "0700 C023 0202 0005 00" +
                        ipcp),
          test::FromHex("0B00 C021 0101 0009 0305 C22305  0600 C021 0201 0004"
                        "0B00 C223 0101 0009 04 DEADBEEF  0600 C223 0301 0004" +
                        ipcp)};
}

static EFI_STATUS Play(ByteReader run) {
  const auto check = [](ByteView sent) {
    Require(sent.size() <= sizeof(uint16_t) + net::kMru &&
                net::ControlPacket::Parse(sent.subspan(sizeof(uint16_t))),
            "a bad packet was sent");
  };
  net::PppContext ppp(net::PppLink(check, [] { return 1; }), {"user", "pass"});
  ppp.LinkStart();
  ppp.Start();
  for (;;) ppp.Interpret(ToVector(TRY(run.Bytes(TRY(run.U16())))));
}

}  // namespace vorq::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vorq::fake::Firmware firmware;
  firmware.log().trace.clear();
  vorq::fuzz::Play(vorq::ByteReader({data, size}));
  return 0;
}
