// Each input is taken as an archive, and as a deflate stream on which zlib has the last word.
#include "update/net/zip.h"

#include <zlib.h>

#include "fake/firmware.h"
#include "fuzz/fuzz.h"
#include "support/update_server.h"
#include "update/net/inflate.h"

namespace vorq::fuzz {

std::vector<Bytes> Seeds() {
  const Bytes plain = test::SampleImage(600);
  return {test::ZipOf("X.CAP", plain), test::Deflate(plain), test::Deflate(plain, 0),
          test::Deflate(plain, Z_BEST_COMPRESSION, Z_FIXED)};
}

static void CompareWithZlib(ByteView packed) {
  Bytes ours(64 * kKiB);
  Bytes theirs(ours.size());
  const net::Inflated inflated = net::Inflate(packed, ours);
  z_stream stream = {.next_in = const_cast<uint8_t*>(packed.data()),
                     .avail_in = static_cast<uInt>(packed.size()),
                     .next_out = theirs.data(),
                     .avail_out = static_cast<uInt>(theirs.size())};
  inflateInit2(&stream, -MAX_WBITS);
  // Only zlib demands that a code of one symbol be one bit long, so it may refuse more.
  if (inflate(&stream, Z_FINISH) == Z_STREAM_END) {
    Require(inflated.result == net::InflateResult::Done && inflated.consumed == stream.total_in &&
                inflated.produced == stream.total_out && ours == theirs,
            "zlib reads the stream differently");
  }
  inflateEnd(&stream);
}

}  // namespace vorq::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vorq::fake::Firmware firmware;
  firmware.log().trace.clear();
  static_cast<void>(vorq::net::UnzipRom({data, size}));
  vorq::fuzz::CompareWithZlib({data, size});
  return 0;
}
