#include "update/flash_flow.h"

#include <algorithm>

#include "base/build_settings.h"
#include "base/format.h"
#include "engine/hii_strings.h"
#include "gui/core/application.h"
#include "gui/core/time_base.h"
#include "gui/core/timers.h"
#include "gui/core/toolkit.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/dialogs/saving.h"
#include "strings/update.h"
#include "uefi/abi/console.h"
#include "uefi/event.h"
#include "uefi/firmware.h"
#include "uefi/hardware.h"
#include "update/image/image_search.h"
#include "update/kiv_flash_page.h"

namespace vorq::update {
namespace {

using engine::GetOwnString;

constexpr size_t kQuestionCapacity = 100;
constexpr size_t kErrorTextCapacity = 256;
constexpr size_t kSettleMilliseconds = 500;
constexpr uint64_t kResetDelayMilliseconds = 5000;
constexpr uint64_t kResetDelay = uefi::Milliseconds(kResetDelayMilliseconds);
constexpr int kEveryTick = 1;
constexpr uint16_t kPostCodePort = 0x80;
constexpr uint8_t kResetFailedCode = 0x55;

constexpr EFI_GUID kFlashGuid = FlashUpdateProtocol::kGuid;
// A handle ends with its last protocol. This one keeps it for the interface that is to return.
constexpr EFI_GUID kPlaceholderGuid = "3E5C0B74-9A18-4D62-B7F3-C41D86A2E905"_guid;

Result<void*> UninstallFlashInterface(EFI_HANDLE handle) {
  void* interface = TRY(uefi::HandleProtocol(handle, kFlashGuid));
  TRY(uefi::BootServices().UninstallProtocolInterface(handle, &kFlashGuid, interface));
  return interface;
}

// EFI_UNSUPPORTED when the driver does not accept the image.
EFI_STATUS VerifyBiosImage(ByteView image, FlashUpdateProtocol& flash) {
  *flash.info->mode = FlashUpdateProtocol::kUpdateMode;
  const FlashUpdateProtocol::Progress unwatched = [] {};
  const uint32_t answer =
      flash.Verify(image.data(), unwatched, FlashUpdateProtocol::kUpdateFlags, &flash);
  return answer == FlashUpdateProtocol::kSuccess ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

// Follows the flash driver's counter on the page. It takes no input: nothing may leave the page or
// reset the machine with the chip half written. The driver's callback carries no context, so the
// live one is found by its type.
class FlashProgress : public Instance<FlashProgress> {
 public:
  FlashProgress(const KivFlashPage& page, const uint32_t& remaining)
      : page_(page), remaining_(remaining), total_(remaining) {}

  static void OnFlashProgress() {
    const FlashProgress* progress = Find();
    if (progress == nullptr || progress->remaining_ > progress->total_) return;
    progress->page_.SetProgress(progress->total_ - progress->remaining_, progress->total_);
    PaintNow(progress->page_.session().toolkit());
  }

 private:
  const KivFlashPage& page_;
  const uint32_t& remaining_;
  const uint32_t total_;
};

// The same call locks the console and unlocks it. Keys that are waiting are dropped.
void ToggleConsoleLock(bool extended_verification) {
  if (auto* control = uefi::FindProtocol<EFI_CONSOLE_CONTROL_PROTOCOL>()) {
    control->LockStdIn(control, settings::kUpdateLockPassword);
  }
  if (auto* input = uefi::SystemTable().ConIn) input->Reset(input, extended_verification);
}

// A click that was made while flashing must not answer the box that follows.
void DropPointerReports(gui::CApplication& application) {
  constexpr int kMostReports = 1024;
  gui::CPointerDevice* pointer = application.GetPointerDevice();
  for (int count = 0; count < kMostReports; ++count) {
    if (pointer == nullptr || !pointer->GetState()) return;
  }
}

EFI_STATUS FlashBiosImage(KivFlashPage& page, const ImageFlashDriver& driver) {
  ToggleConsoleLock(false);
  page.ShowFlashingState(true);
  PaintNow(page.session().toolkit());
  const FlashProgress progress(page, *driver.Protocol().info->remaining_work);
  const EFI_STATUS status = driver.Flash(FlashProgress::OnFlashProgress);
  if (Succeeded(status)) uefi::StallMilliseconds(kSettleMilliseconds);
  return status;
}

void TakeInputAgain(screens::Session& session) {
  ToggleConsoleLock(true);
  DropPointerReports(session.toolkit().application());
}

[[noreturn]] void AnnounceAndReset(screens::Session& session) {
  const Result<uefi::Event> timer =
      uefi::CreateTimerEvent(TimerRelative, kResetDelay, screens::ResetSystemNow, TPL_NOTIFY);
  // Nobody may be there to answer; without the firmware's timer, the session's clock ends the box.
  // Its timers catch up on the ticks that flashing missed, so the time is read, not counted.
  gui::Timer fallback;
  if (!timer) {
    const gui::TimeBase& clock = session.toolkit().time_base();
    const uint64_t deadline = clock.NowMilliseconds() + kResetDelayMilliseconds;
    fallback.Start(kEveryTick, [&clock, deadline] {
      if (clock.NowMilliseconds() >= deadline) screens::ResetSystemNow();
    });
  }
  TakeInputAgain(session);
  screens::RunMessageBox(session, {}, GetOwnString(strings::kUpdateSucceeded));
  screens::ResetSystemNow();
  for (;;) session.screens().hardware().WritePort8(kPostCodePort, kResetFailedCode);
}

void ReportStagedFailure(screens::Session& session) {
  screens::RunMessageBox(session, {}, GetOwnString(strings::kUpdateFailed));
}

void ReportRefusal(screens::Session& session, EFI_STATUS status, ImageSource source) {
  if (source == ImageSource::Staged) return ReportStagedFailure(session);
  screens::ShowMessageBoxIds(
      session, strings::kKivFlash,
      status == EFI_SECURITY_VIOLATION ? strings::kNotAProperBios : strings::kNotAUefiBios);
}

void ReportFlashFailure(screens::Session& session, const char* reason, ImageSource source) {
  if (source == ImageSource::Staged) return ReportStagedFailure(session);
  screens::ShowMessageBoxText(session, strings::kBiosUpdateFailed,
                              EngineSPrintN(kErrorTextCapacity, u"%a", reason));
  session.toolkit().application().RunModalSinglePass();
}

bool ConfirmImage(KivFlashPage& page, const FirmwareIdentity& image, ImageSource source) {
  page.ShowNewBiosInfo(image);
  const String question =
      EngineSPrintN(kQuestionCapacity, u"%sBIOS information:\n  Model: %s\n  Ver. %s\n  Date: %s",
                    source == ImageSource::Download ? u"Download successfully!\n" : u"",
                    image.model, image.version, image.date);
  if (screens::ShowMessageBoxText(page.session(), strings::kAskUpdateBios, question,
                                  PostBoxType::YesNo) != screens::MessageBoxAnswer::Accepted) {
    return false;
  }
  page.session().toolkit().application().RunModalSinglePass();
  if (source == ImageSource::Storage) page.ShowCanonicalName(image);
  return true;
}

}  // namespace

FirmwareIdentity IdentityOf(const FlashUpdateProtocol& flash) {
  const FlashImageInfo info = *flash.info;
  // The fields are packed, and so cannot be passed by reference.
  const auto text = [](const char* field) { return Format(u"%a", field); };
  return {text(info.model), text(info.version_major) + text(info.version_minor),
          text(info.build_date)};
}

FlashUpdateProtocol* RunningFlashDriver() { return uefi::FindProtocol<FlashUpdateProtocol>(); }

ImageFlashDriver::~ImageFlashDriver() {
  EFI_BOOT_SERVICES& services = uefi::BootServices();
  if (started_ != nullptr) {
    // A driver that cannot be unloaded stays in memory, but without its interface.
    services.UnloadImage(started_);
    const std::vector<EFI_HANDLE> handles =
        started_handles_.empty() ? SearchStartedHandles().ValueOr({}) : started_handles_;
    for (EFI_HANDLE handle : handles) static_cast<void>(UninstallFlashInterface(handle));
  }
  for (Displaced& old : displaced_) {
    services.InstallProtocolInterface(&old.handle, &kFlashGuid, EFI_NATIVE_INTERFACE,
                                      old.interface);
  }
}

EFI_STATUS ImageFlashDriver::Admit(ByteView file) {
  // Without a judge, not even the capsule header is read.
  FlashUpdateProtocol* running = RunningFlashDriver();
  if (running == nullptr) return EFI_SECURITY_VIOLATION;
  const Result<ByteView> image = CheckCapsuleSize(file);
  if (!image) return EFI_SECURITY_VIOLATION;
  image_ = *image;
  if (Failed(VerifyBiosImage(image_, *running))) return EFI_SECURITY_VIOLATION;

  TRY(LoadFlashDriverFromImage(*running));
  if (flash_ == nullptr || Failed(VerifyBiosImage(image_, *flash_))) return EFI_SECURITY_VIOLATION;
  return EFI_SUCCESS;
}

EFI_STATUS ImageFlashDriver::Flash(FlashUpdateProtocol::Progress progress) const {
  *flash_->info->mode = FlashUpdateProtocol::kUpdateMode;
  const uint32_t answer = flash_->Flash(image_.data(), progress, FlashUpdateProtocol::kUpdateFlags);
  return answer == FlashUpdateProtocol::kSuccess ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS ImageFlashDriver::LoadFlashDriverFromImage(const FlashUpdateProtocol& running) {
  ImageSearch search;
  const ByteView volumes = TRY(SkipCapsuleHeader(image_));
  const ByteView code =
      TRY(search.FindFfsSection(volumes, kFlashDriverFile, EFI_SECTION_PE32)).data;
  TRY(DisplaceRunningDriver(running));

  EFI_BOOT_SERVICES& services = uefi::BootServices();
  EFI_HANDLE handle = nullptr;
  const EFI_STATUS loaded =
      services.LoadImage(false, uefi::ImageHandle(), nullptr, code.data(), code.size(), &handle);
  // With this status the image is loaded, but may not be started.
  if (loaded == EFI_SECURITY_VIOLATION && handle != nullptr) services.UnloadImage(handle);
  if (Failed(loaded)) return EFI_SECURITY_VIOLATION;
  // The firmware unloads a driver that fails to start.
  if (Failed(services.StartImage(handle, nullptr, nullptr))) return EFI_LOAD_ERROR;
  started_ = handle;
  started_handles_ = TRY(SearchStartedHandles());
  // Only the interface that the image's driver installed speaks for it.
  if (!started_handles_.empty())
    flash_ = uefi::FindProtocol<FlashUpdateProtocol>(started_handles_[0]);
  return EFI_SUCCESS;
}

// A driver that stayed would answer in place of the image's own. The one that judged the image must
// be among those taken away: a search that missed it would leave it to be taken for the new one.
EFI_STATUS ImageFlashDriver::DisplaceRunningDriver(const FlashUpdateProtocol& running) {
  bool judge_displaced = false;
  for (EFI_HANDLE handle : TRY(uefi::SearchHandles(kFlashGuid))) {
    auto placeholder = TRY(uefi::InstalledProtocol::Install(kPlaceholderGuid, nullptr, handle));
    void* interface = TRY(UninstallFlashInterface(handle));
    judge_displaced = judge_displaced || interface == &running;
    displaced_.push_back({handle, interface, std::move(placeholder)});
  }
  return judge_displaced ? EFI_SUCCESS : EFI_NOT_FOUND;
}

Result<std::vector<EFI_HANDLE>> ImageFlashDriver::SearchStartedHandles() const {
  std::vector<EFI_HANDLE> handles = TRY(uefi::SearchHandles(kFlashGuid));
  std::erase_if(handles, [this](EFI_HANDLE handle) {
    return std::ranges::any_of(displaced_,
                               [handle](const Displaced& old) { return old.handle == handle; });
  });
  return handles;
}

void UpdateFirmware(KivFlashPage& page, ByteView image, ImageSource source,
                    const std::function<void()>& on_admitted) {
  const auto occupied = page.Occupy();
  page.Show();
  PaintNow(page.session().toolkit());

  ImageFlashDriver driver;
  if (const EFI_STATUS status = driver.Admit(image); Failed(status)) {
    return ReportRefusal(page.session(), status, source);
  }
  if (on_admitted) on_admitted();
  if (source != ImageSource::Staged && !ConfirmImage(page, IdentityOf(driver.Protocol()), source)) {
    return;
  }
  if (Succeeded(FlashBiosImage(page, driver))) AnnounceAndReset(page.session());

  TakeInputAgain(page.session());
  page.ShowFlashingState(false);
  ReportFlashFailure(page.session(), driver.Protocol().info->error_text, source);
}

void FlashStagedCapsule(KivFlashPage& page) {
  // What an operating system left in memory is not read before a judge is there.
  if (RunningFlashDriver() == nullptr) return ReportStagedFailure(page.session());
  if (const std::optional<ByteView> capsule = FindStagedCapsule()) {
    UpdateFirmware(page, *capsule, ImageSource::Staged);
  } else {
    ReportStagedFailure(page.session());
  }
}

}  // namespace vorq::update
