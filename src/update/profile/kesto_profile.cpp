#include "update/profile/kesto_profile.h"

#include "base/format.h"
#include "engine/hii_strings.h"
#include "gui/core/application.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/model/show_page.h"
#include "screens/session/session.h"
#include "screens/theme.h"
#include "strings/update.h"
#include "uefi/abi/console.h"
#include "uefi/pool.h"
#include "update/browser/browser_page.h"
#include "update/profile/settings_text.h"

namespace vorq::update {
namespace {

using enum gui::AttrTag;
using engine::GetOwnString;
using screens::ShowMessageBoxIds;
using Part = BrowserPart;

constexpr size_t kLongestName = 20;
constexpr size_t kSavedMessageCapacity = 100;
constexpr uint32_t kEitherControl = EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED;

// Without a file panel, the lists reach down to the help.
constexpr screens::LayoutRow kLayout[] = {
    {Part::Title, {{FontSize, 16}}},      {Part::Icon, {{ImageId, pictures::kSettingsProfile}}},
    {Part::DriveHolder, {{Height, 390}}}, {Part::DriveList, {{Height, 382}}},
    {Part::FileHolder, {{Height, 390}}},  {Part::FileList, {{Height, 382}}},
};

constexpr BrowserDesign kDesign = {
    .title = strings::kProfileTitle,
    .help = strings::kProfileHelp,
    .folder_rules = {.patterns = {u".cmo", u".CMO"}, .longest_path = 349},
    .rows = {},
    .layout = kLayout,
};

std::vector<Drive> UsbDrives(const storage::VolumeTable& volumes) {
  std::vector<Drive> drives;
  for (const storage::Volume& volume : volumes.UsbVolumes()) {
    drives.push_back({volume.name, volume.name});
  }
  return drives;
}

void Tell(screens::Session& session, StringId message) {
  ShowMessageBoxIds(session, strings::kVorqKestoProfile, message);
}

StringId MessageFor(ProfileResult result) {
  switch (result) {
    case ProfileResult::Success: return strings::kProfileLoaded;
    case ProfileResult::Damaged: return strings::kProfileDamaged;
    case ProfileResult::OtherPlatform: return strings::kProfileOtherPlatform;
    case ProfileResult::OtherCpuFamily: return strings::kProfileOtherCpuFamily;
    default: return strings::kProfileLoadFailed;
  }
}

// Empty when the user gave none.
String AskForName(screens::Session& session, StringId prompt) {
  return screens::AskForText(session, GetOwnString(strings::kVorqKestoProfile),
                             GetOwnString(prompt), {}, kLongestName)
      .value_or(u"");
}

class KestoProfilePage final : public BrowserPage {
 public:
  KestoProfilePage(screens::Session& session, const storage::VolumeTable& volumes,
                   KestoProfileCallback callback)
      : BrowserPage(session, kDesign, volumes, UsbDrives(volumes)),
        volumes_(volumes),
        callback_(callback) {
    ShowRunningFirmware(BuiltInIdentity());
  }

  void Run() {
    Show();
    gui::GetApplication().RunModal(loop_);
  }

 private:
  void OnFileChosen(const String& path) override;
  void OnLeave() override;
  void OnKey(const KeyCodeRecord& key) override;
  void SaveProfile() const;
  void SaveSettingsText() const;
  void Write(const String& path, ByteView content) const;

  const storage::VolumeTable& volumes_;
  const KestoProfileCallback callback_;
  gui::ModalLoop loop_;
};

void KestoProfilePage::OnFileChosen(const String& path) {
  if (ShowMessageBoxIds(session(), strings::kVorqKestoProfile, strings::kAskLoadProfile,
                        PostBoxType::YesNo) != screens::MessageBoxAnswer::Accepted) {
    return;
  }
  Result<Buffer> profile = volumes_.ReadWholeFile(path);
  if (!profile) return Tell(session(), strings::kProfileReadFailed);
  uint64_t size = profile->size();
  void* image = profile->data();
  const ProfileResult result = callback_(ProfileOperation::Load, &size, &image);
  screens::RefreshSetupScreens(session());
  Tell(session(), MessageFor(result));
}

void KestoProfilePage::OnLeave() {
  if (screens::ShowMessageBoxText(session(), strings::kAskLeaveProfile, {}, PostBoxType::YesNo) ==
      screens::MessageBoxAnswer::Accepted) {
    loop_.Exit();
  }
}

void KestoProfilePage::OnKey(const KeyCodeRecord& key) {
  if (key.scan_code != SCAN_F2) return;
  if ((key.shift_state & kEitherControl) != 0) {
    SaveSettingsText();
  } else {
    SaveProfile();
  }
  RefreshFileList();
}

// An older file of the name is not touched before there is something to put in its place.
void KestoProfilePage::SaveProfile() const {
  const String name = AskForName(session(), strings::kAskProfileName);
  if (name.empty()) return;
  uint64_t size = 0;
  void* image = nullptr;
  callback_(ProfileOperation::Save, &size, &image);
  const uefi::PoolPtr<void> owned(image);
  if (image == nullptr || size == 0) return Tell(session(), strings::kProfileSaveFailed);
  Write(Path() + name + u".CMO", ViewOf(image, size));
}

void KestoProfilePage::SaveSettingsText() const {
  const String name = AskForName(session(), strings::kAskSettingsTextName);
  if (name.empty()) return;
  const String text = BuildSettingsText(session().engine());
  if (!text.empty()) Write(Path() + name + u"_setting.txt", ElementBytes(text));
}

// A write that fails leaves an older file of the name as it was, and no file where there was none.
void KestoProfilePage::Write(const String& path, ByteView content) const {
  Result<storage::PendingFile> file = volumes_.CreatePendingFile(path);
  if (!file) {
    ShowMessageBoxIds(session(), strings::kKestoProfile, strings::kNtfsNotSupported);
  } else if (Failed(std::move(*file).Commit(content))) {
    Tell(session(), strings::kProfileSaveFailed);
  } else {
    screens::ShowMessageBoxText(
        session(), strings::kProfileSaved,
        EngineSPrintN(kSavedMessageCapacity, GetOwnString(strings::kProfileSavedAs), path));
  }
}

}  // namespace

EFI_STATUS LaunchKestoProfile(screens::Session& session, KestoProfileCallback callback) {
  storage::VolumeTable volumes;
  volumes.RefreshVolumeTable();
  if (volumes.UsbVolumes().empty()) {
    ShowMessageBoxIds(session, strings::kUnableToLaunchProfile, strings::kPlugInUsbDrive);
    return EFI_LOAD_ERROR;
  }
  const PreviousScreen previous(session);
  KestoProfilePage(session, volumes, callback).Run();
  previous.Restore();
  return EFI_SUCCESS;
}

}  // namespace vorq::update
