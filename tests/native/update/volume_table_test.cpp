#include "storage/volume_table.h"

#include <gmock/gmock.h>

#include "fake/disk.h"
#include "fake/faults.h"
#include "fake/firmware.h"

namespace vorq::storage {
namespace {

class VolumeTableTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(table_.RefreshVolumeTable(), EFI_UNSUPPORTED);
    firmware_.AddDisk(fake::Bus::Sata);
    stick_ = &firmware_.AddDisk(fake::Bus::Usb);
    stick_->capacity = 7'864'320'000;
    ASSERT_EQ(table_.RefreshVolumeTable(), EFI_SUCCESS);
  }

  fake::Firmware firmware_;
  fake::Disk* stick_ = nullptr;
  VolumeTable table_;
};

TEST_F(VolumeTableTest, NamesAVolumeByItsPlaceButLabelsAStickByItsPlaceOnUsb) {
  ASSERT_EQ(table_.Volumes().size(), 2U);
  ASSERT_EQ(table_.UsbVolumes().size(), 1U);
  const Volume& stick = table_.UsbVolumes()[0];
  EXPECT_EQ(Narrow(stick.name), "fs1:\\");
  EXPECT_EQ(Narrow(stick.label), "fs1:\\ [7500 MB]");
  EXPECT_EQ(Narrow(stick.usb_label), "fs0:\\ [USB 7500 MB]");
}

TEST_F(VolumeTableTest, ListsFoldersAndMatchingFilesInDirectoryOrder) {
  for (const StringView name : {u"d\\b.cap", u"d\\c.Cap", u"d\\A.CAP.old", u"d\\sub\\x"}) {
    stick_->Put(name, Bytes(1));
  }
  constexpr StringView kPatterns[] = {u".cap", u".CAP"};
  std::vector<std::string> names;
  for (const auto& entry : *table_.ListDirectory(u"fs1:\\d\\", kPatterns))
    names.push_back(Narrow(entry.name));
  EXPECT_THAT(names, testing::ElementsAre("..", "b.cap", "A.CAP.old", "sub"));
}

TEST_F(VolumeTableTest, ReadsNothingFromABadPathOrAnEmptyFile) {
  stick_->Put(u"x", Bytes(3));
  stick_->Put(u"empty", {});
  EXPECT_EQ(table_.ReadWholeFile(u"fs1:\\x")->size(), 3U);
  for (const StringView path :
       {u"fs1:\\empty", u"fs1:", u"fs2:\\x", u"FS1:\\x", u"fs18446744073709551617:\\x"}) {
    EXPECT_FALSE(table_.ReadWholeFile(path)) << Narrow(path);
  }
}

EFI_STATUS WriteWholeFile(const VolumeTable& table, StringView path, ByteView content) {
  return TRY(table.CreatePendingFile(path)).Commit(content);
}

TEST_F(VolumeTableTest, AFileIsReplacedWholeOrNotAtAll) {
  stick_->Put(u"d\\x", Bytes(100, 1));
  EXPECT_EQ(WriteWholeFile(table_, u"fs1:\\d\\x", Bytes(10, 2)), EFI_SUCCESS);
  EXPECT_EQ(WriteWholeFile(table_, u"fs1:\\y", Bytes(20, 3)), EFI_SUCCESS);
  EXPECT_EQ(stick_->Content(u"d\\x"), Bytes(10, 2));
  EXPECT_EQ(stick_->Content(u"y"), Bytes(20, 3));

  // A full stick, a write that fails half way and one that is never committed.
  stick_->capacity = 100;
  EXPECT_TRUE(Failed(WriteWholeFile(table_, u"fs1:\\d\\x", Bytes(200))));
  EXPECT_TRUE(Failed(WriteWholeFile(table_, u"fs1:\\z", Bytes(200))));
  stick_->capacity = kMiB;
  fake::Firmware::Get().faults().Fail("File.Write", EFI_DEVICE_ERROR, 1);
  EXPECT_TRUE(Failed(WriteWholeFile(table_, u"fs1:\\d\\x", Bytes(50))));
  EXPECT_TRUE(table_.CreatePendingFile(u"fs1:\\z"));

  EXPECT_EQ(stick_->Content(u"d\\x"), Bytes(10, 2));
  EXPECT_THAT(stick_->List(), testing::ElementsAre(u"d", u"y"));
  EXPECT_THAT(stick_->List(u"d"), testing::ElementsAre(u"x"));
  EXPECT_EQ(stick_->open_files(), 0U);
}

}  // namespace
}  // namespace vorq::storage
