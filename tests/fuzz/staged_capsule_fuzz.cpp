// An operating system stages the capsule, and it is unwrapped before any flash driver verifies
// it: what comes out lies within what came in.
#include "contracts/flash_update.h"
#include "fuzz/fuzz.h"
#include "support/firmware_image.h"
#include "support/update_server.h"
#include "update/image/image_search.h"

namespace vorq::update {
namespace {

bool Within(ByteView part, ByteView whole) {
  return part.empty() ||
         (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

void Unwrap(ByteView block) {
  const Result<ByteView> capsule = UnwrapStagedCapsule(block, kOuterCapsuleGuid);
  if (!capsule) return;
  Require(Within(*capsule, block), "the capsule leaves the staged block");
  const Result<ByteView> image = SkipCapsuleHeader(*capsule);
  Require(!image || Within(*image, *capsule), "the image leaves its capsule");
}

}  // namespace
}  // namespace vorq::update

std::vector<vorq::Bytes> vorq::fuzz::Seeds() {
  const Bytes capsule = test::Capsule(test::SampleImage(512));
  const CapsuleHeader outer{kOuterCapsuleGuid, sizeof(CapsuleHeader), 0, 0};
  return {capsule, test::Joined({BytesOf(outer), capsule})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorq::update::Unwrap({data, size});
  return 0;
}
