#include <gmock/gmock.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "fake/disk.h"
#include "support/files.h"
#include "support/update_server.h"
#include "update/net/inflate.h"
#include "update/net/usb_copy.h"
#include "update/net/zip.h"

namespace vorq::net {
namespace {

using enum InflateResult;

TEST(Inflate, UndoesEveryKindOfBlockThatZlibWrites) {
  Bytes plain = test::SampleImage(200 * kKiB);
  plain.resize(plain.size() + 1000);  // The longest matches, which overlap themselves.
  const std::pair<int, int> ways[] = {{0, Z_DEFAULT_STRATEGY},
                                      {6, Z_FIXED},
                                      {6, Z_HUFFMAN_ONLY},
                                      {6, Z_RLE},
                                      {9, Z_DEFAULT_STRATEGY}};
  for (const auto& [level, strategy] : ways) {
    const Bytes packed = test::Deflate(plain, level, strategy);
    Bytes output(plain.size());
    const Inflated inflated = Inflate(packed, output);
    EXPECT_EQ(inflated.result, Done);
    EXPECT_EQ(inflated.consumed, packed.size());
    EXPECT_TRUE(output == plain) << level << ' ' << strategy;
    EXPECT_EQ(MeasureInflated(packed).produced, plain.size());
    EXPECT_EQ(Inflate(ByteView(packed).first(packed.size() - 1), output).result, InputEnded);
    EXPECT_EQ(Inflate(packed, MutableByteView(output).subspan(1)).result, OutputFull);
  }
}

TEST(Inflate, SaysWhatIsWrongWithAStream) {
  const std::pair<const char*, InflateResult> cases[] = {
      {"", InputEnded},
      {"07", BadBlockType},
      {"01 0100 0000 41", BadStoredLength},
      {"F5 00 00", TooManyCodes},
      {"05 00 00 04", IncompleteLengthCode},
      {"05 00 02 24", NothingToRepeat},
      {"05 00 80 E4 FF 1F", TooManyLengths},
      {"1B 03", BadSymbol},
      {"03 02 00", DistanceTooFar},
  };
  for (const auto& [stream, expected] : cases) {
    EXPECT_EQ(MeasureInflated(test::FromHex(stream)).result, expected) << stream;
  }
}

TEST(Zip, AnyDamageToWhatIsReadIsACrcError) {
  const fake::Firmware firmware;
  const Bytes content = test::SampleImage(500);
  const Bytes zip = test::ZipOf("X.CAP", content);
  EXPECT_EQ(UnzipRom(zip)->name, "X.CAP");
  EXPECT_TRUE(SameBytes(UnzipRom(zip)->content, content));

  for (size_t size = 0; size < zip.size(); ++size) {
    EXPECT_EQ(UnzipRom(ToVector(ByteView(zip).first(size))).Status(), EFI_CRC_ERROR) << size;
  }
  // The signature, the CRC, both sizes a little and a lot, the name, the extra field, the data.
  for (const size_t offset : {0, 14, 18, 21, 22, 25, 27, 29, 200}) {
    Bytes damaged = zip;
    ++damaged[offset];
    EXPECT_EQ(UnzipRom(damaged).Status(), EFI_CRC_ERROR) << offset;
  }
  EXPECT_EQ(UnzipRom(test::ZipOf("", content)).Status(), EFI_CRC_ERROR);
}

// Archives as other programs write them: 7-Zip stores what deflate cannot shrink, and whatever
// writes to a pipe puts the CRC and sizes behind the data and in the central directory.
class ArchivesOfOthers : public testing::Test {
 protected:
  ArchivesOfOthers() {
    std::filesystem::create_directories(folder_);
    std::minstd_rand random;
    for (uint8_t& byte : content_) byte = random();
    std::ofstream(folder_ / "X.CAP", std::ios::binary)
        .write(reinterpret_cast<const char*>(content_.data()), content_.size());
  }
  ~ArchivesOfOthers() override { std::filesystem::remove_all(folder_); }

  Bytes Made(const std::string& command) const {
    return test::OutputOf("cd " + folder_.string() + " && " + command);
  }

  fake::Firmware firmware_;
  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("archives-" + std::to_string(getpid()));
  Bytes content_ = Bytes(3000);
};

TEST_F(ArchivesOfOthers, StoredAndStreamedEntriesAreRead) {
  constexpr char kPythonOnAPipe[] =
      "/usr/bin/python3 -c 'import sys, zipfile\n"
      "with zipfile.ZipFile(sys.stdout.buffer, \"w\", zipfile.ZIP_DEFLATED) as z:\n"
      " z.write(\"X.CAP\")' | cat";
  constexpr uint8_t kSizesFollowData = 1 << 3;
  const std::pair<const char*, uint16_t> ways[] = {
      {"7z a -tzip -bso0 -bsp0 stored.zip X.CAP && cat stored.zip", 0},
      {"7z a -tzip -an -so X.CAP 2>/dev/null | cat", 8},
      {"zip -q - X.CAP | cat", 8},
      {kPythonOnAPipe, 8},
  };
  for (const auto& [command, method] : ways) {
    const Bytes zip = Made(command);
    ASSERT_EQ(ReadAt<uint16_t>(zip, 8).ValueOr(0xFFFF), method) << command;
    const Result<ZipEntry> entry = UnzipRom(zip);
    ASSERT_TRUE(entry) << command;
    EXPECT_EQ(entry->name, "X.CAP") << command;
    EXPECT_TRUE(SameBytes(entry->content, content_)) << command;

    if ((zip[6] & kSizesFollowData) == 0) continue;
    // The end record finds the central directory, whose CRC and size are the ones that count.
    const size_t central = ReadAt<uint32_t>(zip, zip.size() - 6).ValueOr(0);
    for (const size_t offset : {central + 16, central + 24, zip.size() - 6, zip.size() - 2}) {
      Bytes damaged = zip;
      ++damaged[offset];
      EXPECT_EQ(UnzipRom(damaged).Status(), EFI_CRC_ERROR) << command << ' ' << offset;
    }
  }
}

TEST_F(ArchivesOfOthers, AnotherMethodIsRefusedAndSaysWhichItIs) {
  const Bytes zip = Made(
      "yes | head -c 3000 >Y.CAP && 7z a -tzip -mm=BZip2 -bso0 -bsp0 y.zip Y.CAP && cat y.zip");
  EXPECT_EQ(UnzipRom(zip).Status(), EFI_CRC_ERROR);
  EXPECT_THAT(firmware_.log().trace, testing::HasSubstr("Unsupported compression method 12\n"));
}

TEST(UsbCopy, AnEntryChoosesNeitherFolderNorKindOfFile) {
  EXPECT_EQ(BackupNameOf("K220M-MARLIN-VORQ-1100.cap", 127), u"K220M-MARLIN-VORQ-1100.cap");
  for (const std::string& name :
       {std::string("EFI\\BOOT\\BOOTX64.EFI"), std::string("startup.nsh"), std::string("../X.CAP"),
        std::string("a\\X.CAP"), std::string("a.efi\0.CAP", 10), std::string(124, 'x') + ".CAP"}) {
    EXPECT_EQ(BackupNameOf(name, 127), u"\\Download.CAP") << name;
  }
}

TEST(UsbCopy, ReplacesTheFileOnEveryUsbDriveThatCanBeWritten) {
  fake::Firmware firmware;
  fake::Disk& first = firmware.AddDisk(fake::Bus::Usb);
  fake::Disk& internal = firmware.AddDisk(fake::Bus::Sata);
  fake::Disk& second = firmware.AddDisk(fake::Bus::Usb);
  fake::Disk& locked = firmware.AddDisk(fake::Bus::Usb);
  locked.media.ReadOnly = true;
  second.Put(u"X.CAP", Bytes(100, 9));

  // The read-only stick is tried last, and its failure does not hide the copies.
  EXPECT_EQ(CopyFileToUSB(u"X.CAP", Bytes{1, 2}), EFI_SUCCESS);
  EXPECT_EQ(first.Content(u"X.CAP"), (Bytes{1, 2}));
  EXPECT_EQ(second.Content(u"X.CAP"), (Bytes{1, 2}));
  EXPECT_FALSE(locked.Content(u"X.CAP"));
  EXPECT_FALSE(internal.Content(u"X.CAP"));
}

TEST(UsbCopy, FailsWhenNoDriveTakesTheCopy) {
  fake::Firmware firmware;
  EXPECT_EQ(CopyFileToUSB(u"X.CAP", Bytes{1}), EFI_NOT_FOUND);
  firmware.AddDisk(fake::Bus::Usb).media.ReadOnly = true;
  EXPECT_EQ(CopyFileToUSB(u"X.CAP", Bytes{1}), EFI_WRITE_PROTECTED);
}

}  // namespace
}  // namespace vorq::net
