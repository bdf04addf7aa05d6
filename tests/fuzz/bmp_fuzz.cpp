// A BMP file on any USB stick can reach the decoder.
#include "fuzz/fuzz.h"
#include "gfx/codec/image_decoder.h"
#include "gfx/codec/logo_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static_cast<void>(vorq::gfx::DecodeBmp({data, size}));
  static_cast<void>(vorq::gfx::DecodeBmpToBlt({data, size}));
  return 0;
}
