#include "update/image/image_search.h"

#include <gtest/gtest.h>

#include "base/byte_writer.h"
#include "contracts/flash_update.h"
#include "fake/firmware.h"
#include "support/firmware_image.h"
#include "support/section_decoders.h"
#include "uefi/abi/hob.h"
#include "uefi/firmware.h"
#include "update/image/lzma.h"

namespace vorq::update {
namespace {

using namespace test;

constexpr EFI_GUID kListed = settings::kSectionExtractors[0];
constexpr EFI_GUID kOther = "11111111-2222-3333-4444-555555555555"_guid;
constexpr size_t kFirstFile = kVolumeHeaderSize;
constexpr size_t kFirstSection = kFirstFile + sizeof(EFI_FFS_FILE_HEADER);
constexpr size_t kLengthField = offsetof(EFI_FIRMWARE_VOLUME_HEADER, FvLength);

template <typename T>
Bytes With(Bytes bytes, size_t offset, T value) {
  EXPECT_EQ(WriteAt(bytes, offset, value), EFI_SUCCESS);
  return bytes;
}

Bytes DriverFile(Parts sections) {
  return File(kFlashDriverFile, EFI_FV_FILETYPE_DRIVER, sections);
}
Bytes VolumeSection(ByteView volume) { return Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, volume); }

class ImageSearchTest : public testing::Test {
 protected:
  // As the updater searches a file: cut to the capsule's size, then past its header.
  EFI_STATUS Search(ByteView file) {
    ImageSearch search;
    const ByteView image = TRY(CheckCapsuleSize(file));
    const FfsSection found = TRY(
        search.FindFfsSection(TRY(SkipCapsuleHeader(image)), kFlashDriverFile, EFI_SECTION_PE32));
    EXPECT_EQ(ToVector(found.data), code);
    return EFI_SUCCESS;
  }

  fake::Firmware firmware;
  SectionExtractor extractor;
  std::optional<Decompressor> decompressor{std::in_place};
  const Bytes code = Bytes(301, 'c');
  const Bytes pe32 = Section(EFI_SECTION_PE32, code);
  const Bytes decoy = Section(EFI_SECTION_PE32, Bytes(5, 'd'));
  const Bytes plain = Volume({DriverFile({pe32})});
};

TEST_F(ImageSearchTest, FindsTheDriverWhereverItIsPacked) {
  const Bytes other_file = File(kOther, EFI_FV_FILETYPE_DRIVER, {decoy});
  const Bytes lzma = CompressionSection(kLzmaMethod, LzmaStream(pe32));
  Bytes extended_header = Volume({DriverFile({pe32})}, 96);
  extended_header = With(extended_header, offsetof(EFI_FIRMWARE_VOLUME_HEADER, HeaderLength), 72);
  extended_header = With<uint16_t>(With(extended_header, 88, 20), 52, 72);
  const Bytes long_section = ByteWriter().U32(0x10FFFFFF).U32(309).Append(code).Take();
  const Bytes large_file = With<uint8_t>(DriverFile({BytesOf(uint64_t{32 + pe32.size()}), pe32}),
                                         19, FFS_ATTRIB_LARGE_FILE);

  const std::pair<const char*, Bytes> images[] = {
      {"in a capsule", Capsule(plain)},
      {"in a capsule with bytes after it", Joined({Capsule(plain), Bytes(1)})},
      {"bare, at 4 KiB", Joined({Bytes(4096), plain})},
      {"in a second volume", Joined({Volume({other_file}), plain})},
      {"the first of two", Volume({other_file, DriverFile({pe32, decoy}), DriverFile({decoy})})},
      {"after a longer header", Volume({DriverFile({pe32})}, 80)},
      {"after an extended header", extended_header},
      {"with a 32-bit size", Volume({DriverFile({long_section})})},
      {"in a large file", Volume({large_file})},
      {"in a nested volume", Volume({VolumeFile(VolumeSection(plain)), DriverFile({decoy})})},
      {"after a broken nested volume", Volume({VolumeFile(Bytes(8)), DriverFile({pe32})})},
      {"stored", Volume({DriverFile({CompressionSection(EFI_NOT_COMPRESSED, pe32)})})},
      {"compressed", Volume({DriverFile({CompressionSection(EFI_STANDARD_COMPRESSION, pe32)})})},
      {"in LZMA in a GUID-defined section", Volume({DriverFile({GuidedSection(kListed, lzma)})})},
      {"after a broken stream", Volume({DriverFile({CompressionSection(2, Bytes(20, 1)), pe32})})},
  };
  for (const auto& [where, image] : images) EXPECT_EQ(Search(image), EFI_SUCCESS) << where;
}

TEST_F(ImageSearchTest, FailsOnWhatIsMissingOrReachesOutside) {
  Bytes deep = pe32;
  for (int level = 0; level < 1000; ++level) deep = CompressionSection(EFI_NOT_COMPRESSED, deep);
  Bytes deep_volume = plain;
  for (int level = 0; level < 100; ++level) {
    deep_volume = Volume({VolumeFile(VolumeSection(deep_volume))});
  }
  const Bytes free_space = With<uint8_t>(File(kOther, EFI_FV_FILETYPE_DRIVER, {}), 23, 0xFF);
  const Bytes capsule = Capsule(plain);

  const std::tuple<const char*, Bytes, EFI_STATUS> images[] = {
      {"off the 4 KiB steps", Joined({Bytes(2048), plain}), EFI_NOT_FOUND},
      {"a capsule cut short", ToVector(ByteView(capsule).first(capsule.size() - 1)),
       EFI_BAD_BUFFER_SIZE},
      {"after free space", Volume({free_space, DriverFile({pe32})}), EFI_NOT_FOUND},
      {"a raw file", Volume({File(kFlashDriverFile, EFI_FV_FILETYPE_RAW, {pe32})}), EFI_NOT_FOUND},
      {"an opened section ends the walk",
       Volume({DriverFile({GuidedSection(kListed, Bytes(2)), pe32})}), EFI_NOT_FOUND},
      {"sections too deep", Volume({DriverFile({deep})}), EFI_NOT_FOUND},
      {"volumes too deep", deep_volume, EFI_VOLUME_CORRUPTED},
      {"an empty volume", With<uint64_t>(plain, kLengthField, 0), EFI_VOLUME_CORRUPTED},
      {"a long volume", With<uint64_t>(plain, kLengthField, UINT64_MAX), EFI_VOLUME_CORRUPTED},
      {"a long file", With<uint16_t>(plain, kFirstFile + 20, 0x7000), EFI_VOLUME_CORRUPTED},
      {"an empty section", With<uint16_t>(plain, kFirstSection, 0), EFI_VOLUME_CORRUPTED},
      {"a long section", With<uint16_t>(plain, kFirstSection, 306), EFI_VOLUME_CORRUPTED},
      {"an image offset past the end", With<uint16_t>(capsule, 28, 0xFFFF), EFI_BAD_BUFFER_SIZE},
  };
  for (const auto& [what, image, status] : images) EXPECT_EQ(Search(image), status) << what;

  decompressor.reset();
  EXPECT_EQ(Search(Volume({DriverFile({CompressionSection(EFI_NOT_COMPRESSED, pe32)})})),
            EFI_NOT_FOUND);
}

TEST_F(ImageSearchTest, OpensOnlyListedAndAuthenticSections) {
  const SectionExtractor unlisted(kOther);
  EXPECT_EQ(Search(Volume({DriverFile({GuidedSection(kOther, decoy), pe32})})), EFI_SUCCESS);
  EXPECT_EQ(unlisted.calls, 0);

  extractor.authentication = EFI_AUTH_STATUS_TEST_FAILED;
  EXPECT_EQ(Search(Volume({DriverFile({GuidedSection(kListed, pe32)})})), EFI_NOT_FOUND);
}

TEST(LzmaTest, DecodesUpToTheLimitWithOrWithoutASize) {
  Bytes plain(300 * kKiB);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * i >> 9);
  for (const bool with_size : {true, false}) {
    // With a dictionary of 4 GiB, which must not be allocated.
    const Bytes stream = With(LzmaStream(plain, with_size), 1, UINT32_MAX);
    EXPECT_EQ(ToVector(*DecodeLzma(stream, plain.size())), plain);
    EXPECT_EQ(DecodeLzma(stream, plain.size() - 1).Status(), EFI_OUT_OF_RESOURCES);
    EXPECT_FALSE(DecodeLzma(ByteView(stream).first(stream.size() / 2), kMiB));
  }
}

TEST_F(ImageSearchTest, FindsTheFirstCompleteStagedCapsule) {
  const Bytes capsule = Capsule(plain);
  const Bytes cut = ToVector(ByteView(capsule).first(capsule.size() - 1));
  const Bytes wrapped = Joined({BytesOf(CapsuleHeader{kOther, 28, 0, 0}), capsule, Bytes(100)});
  const Bytes bad_outer = ToVector(BytesOf(CapsuleHeader{kOther, UINT32_MAX, 0, 0}));
  ByteWriter list;
  EFI_HOB_HANDOFF_INFO_TABLE first = {};
  first.Header = {EFI_HOB_TYPE_HANDOFF, sizeof(first), 0};
  list.Write(first);
  for (const Bytes* block : {&plain, &cut, &bad_outer, &wrapped}) {
    list.Write(EFI_HOB_UEFI_CAPSULE{{EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(EFI_HOB_UEFI_CAPSULE), 0},
                                    reinterpret_cast<uintptr_t>(block->data()),
                                    block->size()});
  }
  Bytes hobs = list.Write(EFI_HOB_GENERIC_HEADER{EFI_HOB_TYPE_END_OF_HOB_LIST, 8, 0}).Take();
  uefi::BootServices().InstallConfigurationTable(&EFI_HOB_LIST_GUID, hobs.data());

  EXPECT_FALSE(FindStagedCapsule());
  uefi::WriteVariable(kOuterCapsuleGuidKey, uefi::kVolatile, BytesOf(kOther));
  EXPECT_EQ(ToVector(FindStagedCapsule().value_or(ByteView())), capsule);
}

}  // namespace
}  // namespace vorq::update
