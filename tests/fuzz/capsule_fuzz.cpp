// Only an image that the running firmware's flash driver has accepted is searched, and without that
// driver nothing is; a signed image may still be malformed, so every input is searched here.
#include "contracts/flash_update.h"
#include "fake/firmware.h"
#include "fuzz/fuzz.h"
#include "support/firmware_image.h"
#include "support/section_decoders.h"
#include "update/image/image_search.h"

namespace vorq::test {
namespace {

std::vector<Bytes> SoundImages() {
  const auto volume_of = [](const Bytes& section) {
    return Volume({File({}, EFI_FV_FILETYPE_RAW, {}),
                   File(kFlashDriverFile, EFI_FV_FILETYPE_DRIVER, {section})});
  };
  const Bytes code = Section(EFI_SECTION_PE32, Bytes(16, 'c'));
  const Bytes inner = Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, volume_of(code));
  return {
      Capsule(volume_of(code)),
      volume_of(CompressionSection(EFI_STANDARD_COMPRESSION, code)),
      volume_of(CompressionSection(kLzmaMethod, LzmaStream(code, false))),
      Volume({VolumeFile(CompressionSection(kLzmaMethod, LzmaStream(inner)))}),
      Volume({VolumeFile(GuidedSection(settings::kSectionExtractors[0], inner))}),
  };
}

void Search(ByteView file) {
  static const fake::Firmware firmware;
  const SectionExtractor extractor;
  const Decompressor decompressor;
  const Result<ByteView> image = update::CheckCapsuleSize(file);
  if (!image) return;
  update::ImageSearch search;
  const auto code = search.FindFfsSection(update::SkipCapsuleHeader(*image).ValueOr({}),
                                          kFlashDriverFile, EFI_SECTION_PE32);
  if (code) Require(ToVector(code->bytes).size() > code->data.size(), "a section has no header");
}

}  // namespace
}  // namespace vorq::test

std::vector<vorq::Bytes> vorq::fuzz::Seeds() { return test::SoundImages(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorq::test::Search({data, size});
  return 0;
}
