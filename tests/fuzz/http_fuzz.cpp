// The first byte is the size of the pieces in which the rest arrives.
#include "fake/firmware.h"
#include "fuzz/fuzz.h"
#include "update/net/http_message.h"

namespace vorq::fuzz {

std::vector<Bytes> Seeds() {
  constexpr std::string_view kResponse =
      "\7HTTP/1.1 200 OK\r\nServer: x\r\nContent-Length: 12\r\n\r\nhello, world and more";
  constexpr std::string_view kChunked =
      "\5HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
      "5;a=b\r\nhello\r\n7\r\n, world\r\n0\r\nX: y\r\n\r\n";
  return {ToVector(ElementBytes(kResponse)), ToVector(ElementBytes(kChunked))};
}

}  // namespace vorq::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static vorq::fake::Firmware firmware;
  firmware.log().trace.clear();
  vorq::net::HttpResponseReader reader(vorq::kMiB);
  for (vorq::ByteView rest(data + 1, size - 1); !rest.empty() && !reader.IsComplete();) {
    const size_t piece = std::min<size_t>(rest.size(), data[0] + 1);
    const size_t count = vorq::CopyBytes(reader.Space(), rest.first(piece));
    vorq::Require(count > 0, "an unfinished response has no room");
    if (vorq::Failed(reader.Commit(count))) break;
    rest = rest.subspan(count);
  }
  return 0;
}
