// The input is a run of frames, each after its length. An empty one is a tick of the timer.
#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "fake/firmware.h"
#include "fuzz/fuzz.h"
#include "support/update_server.h"
#include "update/net/ppp/pppoe_client.h"

namespace vorq::fuzz {

std::vector<Bytes> Seeds() {
  ByteWriter run;
  for (const Bytes& frame :
       {test::DiscoveryFrame(0x07, std::string(test::kOfferTags) + "0104 0002 C00C"),
        test::DiscoveryFrame(0x65, test::kConfirmTags, 7), Bytes(),
        test::SessionFrame("C021 0905 0008 01020304"), test::DiscoveryFrame(0xA7, "", 7)}) {
    run.U16(frame.size()).Append(frame);
  }
  return {run.Take()};
}

struct CheckingPort : net::FramePort {
  void Send(WipedBytes frame) override {
    Require(frame.size() <= 1514 && net::PppoeFrame::Parse(frame), "a bad frame was sent");
  }
  EFI_STATUS Listen(net::EtherType /*type*/) override { return EFI_SUCCESS; }
};

static EFI_STATUS Play(ByteReader run) {
  CheckingPort port;
  net::PppoeClient client(port, fake::NetworkCard::kMacAddress, {}, [] { return 1; });
  client.StartDiscovery();
  for (;;) {
    const Bytes frame = ToVector(TRY(run.Bytes(TRY(run.U16()))));
    frame.empty() ? client.OnTimer() : client.OnFrame(frame);
    // As the session would, once discovery has led to one.
    if (client.state() == net::PppoeDiscoveryState::Session) client.ppp().Start();
  }
}

}  // namespace vorq::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vorq::fake::Firmware firmware;
  firmware.log().trace.clear();
  vorq::fuzz::Play(vorq::ByteReader({data, size}));
  return 0;
}
