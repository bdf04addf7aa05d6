#include <gmock/gmock.h>
#include <zlib.h>

#include <algorithm>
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

// Archives as other programs write them: 7-Zip stores when told to; whatever writes to a pipe puts
// the CRC and sizes behind the data and in the central directory; Info-ZIP reading a pipe, or told
// to, writes Zip64 records; a jar has its manifest folder first.
class ArchivesOfOthers : public testing::Test {
 protected:
  ArchivesOfOthers() {
    std::filesystem::create_directories(folder_);
    std::minstd_rand random;
    for (size_t index = 0; index < content_.size(); ++index) {
      content_[index] = index % 3 == 0 ? random() : 'a' + index % 7;
    }
    Put("X.CAP", content_);
    Put("README.txt", Bytes(100, 'r'));
    Put("NOTES.txt", Bytes(10, 'n'));
  }
  ~ArchivesOfOthers() override { std::filesystem::remove_all(folder_); }

  void Put(const char* name, const Bytes& content) const {
    std::ofstream(folder_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()), content.size());
  }
  Bytes Made(const std::string& command) const {
    return test::OutputOf("cd " + folder_.string() + " && rm -f a.zip a.jar && " + command);
  }

  fake::Firmware firmware_;
  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("archives-" + std::to_string(getpid()));
  Bytes content_ = Bytes(3000);
};

// The last record of this kind: the image's, where it is the last entry.
size_t Find(const Bytes& zip, std::string_view signature) {
  const auto found = std::find_end(zip.begin(), zip.end(), signature.begin(), signature.end());
  return found == zip.end() ? zip.size() : found - zip.begin();
}

TEST_F(ArchivesOfOthers, TheImageIsFoundAndRead) {
  constexpr char kPythonOnAPipe[] =
      "/usr/bin/python3 -c 'import sys, zipfile\n"
      "with zipfile.ZipFile(sys.stdout.buffer, \"w\", zipfile.ZIP_DEFLATED) as z:\n"
      " z.write(\"X.CAP\")' | cat";
  constexpr char kPythonZip64[] =
      "/usr/bin/python3 -c 'import zipfile\n"
      "with zipfile.ZipFile(\"a.zip\", \"w\", zipfile.ZIP_DEFLATED) as z:\n"
      " with z.open(\"X.CAP\", \"w\", force_zip64=True) as f: f.write(open(\"X.CAP\", "
      "\"rb\").read())' && cat a.zip";
  constexpr uint8_t kSizesFollowData = 1 << 3;
  const std::pair<const char*, const char*> ways[] = {
      {"7z a -tzip -mx0 -bso0 -bsp0 a.zip X.CAP && cat a.zip", "X.CAP"},
      {"7z a -tzip -an -so X.CAP 2>/dev/null | cat", "X.CAP"},
      {"zip -q - X.CAP | cat", "X.CAP"},
      {kPythonOnAPipe, "X.CAP"},
      {kPythonZip64, "X.CAP"},
      {"zip -q -fz a.zip X.CAP && cat a.zip", "X.CAP"},
      {"cat X.CAP | zip -q a.zip - && cat a.zip", "-"},
      {"cat X.CAP | zip -q - - | cat", "-"},
      {"fastjar cf a.jar X.CAP && cat a.jar", "X.CAP"},
      {"zip -q a.zip README.txt X.CAP NOTES.txt && cat a.zip", "X.CAP"},
      {"bsdtar --format zip -cf - README.txt X.CAP | cat", "X.CAP"},
  };
  for (const auto& [command, name] : ways) {
    const Bytes zip = Made(command);
    const Result<ZipEntry> entry = UnzipRom(zip);
    ASSERT_TRUE(entry) << command;
    EXPECT_EQ(entry->name, name) << command;
    EXPECT_TRUE(SameBytes(entry->content, content_)) << command;

    // Where the central directory or a Zip64 record has the sizes, they are the ones that count.
    const size_t central = Find(zip, "PK\1\2");
    const size_t locator = Find(zip, "PK\6\7");
    std::vector<size_t> read;
    if ((zip[6] & kSizesFollowData) != 0)
      read = {central + 16, central + 24, Find(zip, "PK\5\6") + 16};
    if (locator < zip.size()) read = {central + 16, locator + 8, Find(zip, "PK\6\6") + 48};
    for (const size_t offset : read) {
      Bytes damaged = zip;
      ++damaged[offset];
      EXPECT_EQ(UnzipRom(damaged).Status(), EFI_CRC_ERROR) << command << ' ' << offset;
    }
  }
}

TEST_F(ArchivesOfOthers, AnotherMethodIsRefusedAndSaysWhichItIs) {
  for (const auto& [method, number] : {std::pair("BZip2", 12), std::pair("LZMA", 14)}) {
    const Bytes zip =
        Made(std::string("7z a -tzip -mm=") + method + " -bso0 -bsp0 a.zip X.CAP && cat a.zip");
    EXPECT_EQ(UnzipRom(zip).Status(), EFI_CRC_ERROR);
    EXPECT_THAT(firmware_.log().trace, testing::HasSubstr("Unsupported compression method " +
                                                          std::to_string(number) + "\n"));
  }
}

TEST_F(ArchivesOfOthers, AnArchiveOfFoldersHasNoImage) {
  EXPECT_EQ(UnzipRom(Made("mkdir -p META-INF/a && zip -qr - META-INF | cat")).Status(),
            EFI_CRC_ERROR);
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

  // What nothing has checked yet takes no file's place.
  EXPECT_EQ(CopyFileToUSB(u"X.CAP", Bytes{1, 2}, ExistingFile::Kept), EFI_SUCCESS);
  EXPECT_EQ(first.Content(u"X.CAP"), (Bytes{1, 2}));
  EXPECT_EQ(second.Content(u"X.CAP"), Bytes(100, 9));
  // The read-only stick is tried last, and its failure does not hide the copies.
  EXPECT_EQ(CopyFileToUSB(u"X.CAP", Bytes{1, 2}, ExistingFile::Replaced), EFI_SUCCESS);
  EXPECT_EQ(first.Content(u"X.CAP"), (Bytes{1, 2}));
  EXPECT_EQ(second.Content(u"X.CAP"), (Bytes{1, 2}));
  EXPECT_FALSE(locked.Content(u"X.CAP"));
  EXPECT_FALSE(internal.Content(u"X.CAP"));
}

TEST(UsbCopy, FailsWhenNoDriveTakesTheCopy) {
  fake::Firmware firmware;
  EXPECT_EQ(CopyFileToUSB(u"X.CAP", Bytes{1}, ExistingFile::Replaced), EFI_NOT_FOUND);
  firmware.AddDisk(fake::Bus::Usb).media.ReadOnly = true;
  EXPECT_EQ(CopyFileToUSB(u"X.CAP", Bytes{1}, ExistingFile::Replaced), EFI_WRITE_PROTECTED);
}

}  // namespace
}  // namespace vorq::net
