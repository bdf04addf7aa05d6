// What downloading and unpacking an image costs.
#include <zlib.h>

#include "bench/bench.h"
#include "fake/firmware.h"
#include "support/update_server.h"
#include "update/net/inflate.h"
#include "update/net/network.h"

namespace vorq {
namespace {

double DownloadGrowth() {
  const fake::Firmware firmware;
  fake::NetworkCard card;
  test::UpdateServer server(card);
  server.files["/small"] = test::ZipOf("X.CAP", test::SampleImage(4 * kMiB));
  server.files["/large"] = test::ZipOf("X.CAP", test::SampleImage(16 * kMiB));
  net::Network network(test::kTestServers);
  network.ConnectNetwork(net::DhcpLink{});
  const auto download = [&](const char16_t* name) {
    Require(Succeeded(network.DownloadImage({.name = name}, {}).Status()), "the download failed");
  };
  return bench::TimeRatio([&] { download(u"large"); }, [&] { download(u"small"); });
}

double InflateRatio() {
  Bytes plain = test::SampleImage(4 * kMiB);
  Bytes packed = test::Deflate(plain);
  const auto ours = [&] {
    Require(net::Inflate(packed, plain).result == net::InflateResult::Done, "inflating failed");
  };
  const auto zlib = [&] {
    z_stream stream = {.next_in = packed.data(),
                       .avail_in = static_cast<uInt>(packed.size()),
                       .next_out = plain.data(),
                       .avail_out = static_cast<uInt>(plain.size())};
    inflateInit2(&stream, -MAX_WBITS);
    Require(inflate(&stream, Z_FINISH) == Z_STREAM_END, "zlib failed");
    inflateEnd(&stream);
  };
  return bench::TimeRatio(ours, zlib);
}

}  // namespace
}  // namespace vorq

int main() {
  vorq::bench::Report("download_growth", vorq::DownloadGrowth(), 5);
  vorq::bench::Report("inflate_ratio", vorq::InflateRatio(), 3);
}
