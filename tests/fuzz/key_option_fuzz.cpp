// Key#### can be written by the operating system.
#include "base/byte_writer.h"
#include "contracts/load_option.h"
#include "fuzz/fuzz.h"

namespace vorq::fuzz {

std::vector<Bytes> Seeds() {
  return {ByteWriter().U32(0x40000000).U32(1).U16(2).U32(0x0F).Take(),
          ByteWriter().U32(0xC0003F00).U32(1).U16(2).U32(1).U32(2).U32(3).Take()};
}

}  // namespace vorq::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHeaderSize = 10;
  const bool whole = size >= kHeaderSize && size >= kHeaderSize + (data[3] >> 6) * sizeof(uint32_t);
  vorq::Require(static_cast<bool>(vorq::ParseKeyOption({data, size})) == whole,
                "an option counts exactly when all its keys are there");
  return 0;
}
