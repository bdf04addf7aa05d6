#include <gmock/gmock.h>

#include "base/instance.h"
#include "contracts/setup_services.h"
#include "fake/disk.h"
#include "fake/faults.h"
#include "support/form_owner.h"
#include "support/setup_fixture.h"
#include "uefi/pool.h"
#include "uefi/protocol.h"
#include "uefi/variable.h"
#include "update/browser/browser_page.h"

namespace vorq::update {
namespace {

using testing::Contains;

constexpr StringView kSaveFailed = u"Kesto Profile failed to save the profile.";

// The driver that makes and applies the profiles.
struct ProfileOwner : Instance<ProfileOwner> {
  static ProfileResult Transfer(ProfileOperation operation, uint64_t* size, void** image) {
    ProfileOwner& owner = Get();
    if (operation == ProfileOperation::Load) {
      owner.profile = ToVector(ViewOf(*image, *size));
    } else if (!owner.profile.empty()) {
      *size = owner.profile.size();
      *image = uefi::CopyToPool(owner.profile)->Release();
    }
    return owner.result;
  }

  Bytes profile = {1, 2, 3};
  ProfileResult result = ProfileResult::Success;
};

class KestoProfileTest : public testing::Test, protected test::SetupFixture {
 protected:
  void Launch() {
    EnterSetup();
    InLoop([this] {
      launched =
          (*uefi::LocateProtocol<SetupServicesProtocol>())->LaunchKestoProfile(owner.Transfer);
    });
  }
  void Save(StringView name, uint32_t shift = 0) {
    Press(SCAN_F2, shift);
    Type(name);
    Enter();
  }
  void ExpectBox(StringView message) {
    EXPECT_THAT(Texts(), Contains(message));
    Click(u"Ok");
  }

  fake::Disk& disk = firmware.AddDisk(fake::Bus::Sata);
  fake::Disk& stick = firmware.AddDisk(fake::Bus::Usb);
  ProfileOwner owner;
  std::optional<EFI_STATUS> launched;
};

TEST_F(KestoProfileTest, NeedsAUsbVolume) {
  stick.Unplug();
  Launch();
  ExpectBox(u"Unable to launch Kesto Profile");
  EXPECT_EQ(launched, EFI_LOAD_ERROR);
}

TEST_F(KestoProfileTest, ReplacesAProfileOnlyWithACompleteOne) {
  const Bytes older(10, 9);
  stick.Put(u"MyOC.CMO", older);
  Launch();
  SaveScreenshot("kesto_profile");
  owner.profile.clear();
  Save(u"MyOC");
  ExpectBox(kSaveFailed);
  EXPECT_EQ(stick.Content(u"MyOC.CMO"), older);

  owner.profile = {1, 2, 3};
  Save(u"MyOC");
  ExpectBox(u"BIOS settings saved: fs1:\\MyOC.CMO");
  EXPECT_EQ(stick.Content(u"MyOC.CMO"), owner.profile);

  // A full stick keeps the older file and gets no new one.
  stick.capacity = 4;
  owner.profile = Bytes(5, 7);
  Save(u"MyOC");
  ExpectBox(kSaveFailed);
  Save(u"Full");
  ExpectBox(kSaveFailed);
  EXPECT_EQ(stick.Content(u"MyOC.CMO"), (Bytes{1, 2, 3}));
  EXPECT_THAT(stick.List(), testing::ElementsAre(u"MyOC.CMO"));
  EXPECT_TRUE(
      std::ranges::none_of(Texts(), [](StringView text) { return text.contains(u"Full"); }));
  stick.media.ReadOnly = true;
  Save(u"Locked");
  ExpectBox(u"USB flash drive with NTFS format is not supported.");

  Press(SCAN_ESC);
  Click(u"No");
  EXPECT_FALSE(launched);
  Press(SCAN_ESC, EFI_LEFT_CONTROL_PRESSED);
  Click(u"Yes");
  EXPECT_EQ(launched, EFI_SUCCESS);
  EXPECT_TRUE(Shows(u"Tools"));
}

TEST_F(KestoProfileTest, TellsWhatTheOwnerMadeOfAProfile) {
  const Bytes stored = {7, 8};
  stick.Put(u"A.cmo", stored);
  Launch();
  const String failed = u"Kesto Profile failed to load the profile.";
  const std::pair<int64_t, String> outcomes[] = {
      {0, u"BIOS settings loaded successfully!"},
      {-1, failed + u" \n(File has been damaged)"},
      {-2, failed + u" \n(File is not for this platform)"},
      {-3, failed + u" \n(File is not for this CPU family)"},
      {1, failed},
  };
  for (const auto& [result, message] : outcomes) {
    owner.result = static_cast<ProfileResult>(result);
    Enter();
    Click(u"Yes");
    ExpectBox(message);
  }
  EXPECT_EQ(owner.profile, stored);

  stick.Put(u"A.cmo", Bytes());
  Enter();
  Click(u"Yes");
  ExpectBox(u"Kesto Profile failed to read the profile.");
}

TEST_F(KestoProfileTest, ExportsTheVisibleQuestionsOfSubPages) {
  using namespace ifr;
  constexpr EFI_GUID kGuid = "0B1D2A57-6C34-4E89-A1F0-5D7E93C8B246"_guid;
  constexpr uint8_t kHexByte[] = {0x20, 0, 0xFF, 1};
  enum Id : uint16_t { kSpeed = 3, kSlow, kFast, kWake, kAddress, kName, kUnlisted };
  const auto at = [](uint16_t offset, uint16_t prompt) {
    return Question{static_cast<uint16_t>(offset + 1), 1, offset, 0, prompt};
  };
  const Code questions = OneOf(at(0, kSpeed), Option(kSlow, 1) + Option(kFast, 2)) +
                         GrayOutIf(True(), Checkbox(at(1, kWake))) +
                         Scoped(QuestionOp(EFI_IFR_NUMERIC_OP, at(2, kAddress), kHexByte)) +
                         SuppressIf(True(), Checkbox(at(3, kUnlisted))) +
                         StringQuestion(at(4, kName), 2) + Password(at(8, kUnlisted), 2);
  uefi::WriteVariable({u"Card", kGuid}, uefi::kStored,
                      Bytes{2, 1, 0xAB, 0, 'o', 0, 'k', 0, 'p', 0, 'w', 0});
  Add<test::FormOwner>(
      Formset(kGuid, EfiVarStore(1, kGuid, "Card", 12) + Form(1, Ref(2)) + Form(2, questions) +
                         Form(10499, Checkbox({20, 1, 3, 0, kUnlisted}))),
      std::vector<String>{u"Card", u"Form", u"Speed", u"Slow", u"\x1b[1;31mFast", u"Wake",
                          u"Address", u"Name", u"Unlisted"});
  stick.Put(u"MyOC_setting.txt", Bytes(4000, 'x'));
  Launch();
  Save(u"MyOC", EFI_RIGHT_CONTROL_PRESSED);
  ExpectBox(u"BIOS settings saved: fs1:\\MyOC_setting.txt");

  const String text = Utf16FromBytes(*stick.Content(u"MyOC_setting.txt"));
  EXPECT_EQ(text.substr(0, 4), u"\uFEFF[20");
  EXPECT_EQ(text.substr(21),
            u"]\r\nSpeed [Fast]\r\nWake [Enabled]\r\nAddress [AB]\r\nName [ok]\r\n");
}

TEST_F(KestoProfileTest, FoldersAreEnteredWhileTheirPathFits) {
  stick.MakeDirectory(u"one\\two");
  storage::VolumeTable volumes;
  volumes.RefreshVolumeTable();
  FolderView folder(volumes, {.patterns = {u".cmo", u".CMO"}, .longest_path = 12}, u"fs1:\\");
  ASSERT_EQ(folder.EnterFolderAt(0), EFI_SUCCESS);
  ASSERT_EQ(folder.Lines().size(), 2U);
  EXPECT_TRUE(folder.Lines()[0].ends_with(u"<DIR>        .."));
  EXPECT_EQ(folder.EnterFolderAt(1), EFI_BAD_BUFFER_SIZE);
  EXPECT_EQ(folder.EnterFolderAt(2), EFI_NOT_FOUND);
  EXPECT_EQ(folder.Path(), u"fs1:\\one\\");
  folder.EnterFolderAt(0);
  EXPECT_EQ(folder.Path(), u"fs1:\\");
}

}  // namespace
}  // namespace vorq::update
