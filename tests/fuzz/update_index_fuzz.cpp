/*
 * Feeds arbitrary bytes to AnalyzeIdx as index text and requires that each record names a file and
 * that no version is above the first record's.
 */
#include "update/net/update_index.h"

#include "fake/firmware.h"
#include "fuzz/fuzz.h"
#include "support/update_server.h"

namespace vorq::fuzz {

std::vector<Bytes> Seeds() {
  const std::string second = "<version>1200\n<release-date>3/4/2021\n<path>/a/Y.zip";
  return {ToVector(ElementBytes(test::kNewerIndex + second))};
}

}  // namespace vorq::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vorq::fake::Firmware firmware;
  // The firmware outlives a single input, so its trace would otherwise keep growing.
  firmware.log().trace.clear();
  const auto records = vorq::net::AnalyzeIdx({reinterpret_cast<const char*>(data), size});
  for (const vorq::net::IdxRecord& record : records) {
    vorq::Require(!record.name.empty(), "a record names no file");
    vorq::Require(record.version <= records.front().version, "the first is not the newest");
  }
  return 0;
}
