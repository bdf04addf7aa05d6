#include "update/flash_flow.h"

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
#include "update/image/capsule.h"
#include "update/image/flash_driver.h"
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
    PaintNow();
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
void DropPointerReports() {
  constexpr int kMostReports = 1024;
  gui::CPointerDevice* pointer = gui::GetApplication().GetPointerDevice();
  for (int count = 0; count < kMostReports; ++count) {
    if (pointer == nullptr || !pointer->GetState()) return;
  }
}

EFI_STATUS FlashBiosImage(KivFlashPage& page, const ImageFlashDriver& driver) {
  ToggleConsoleLock(false);
  page.ShowFlashingState(true);
  PaintNow();
  const FlashProgress progress(page, *driver.Protocol().info->remaining_work);
  const EFI_STATUS status = driver.Flash(FlashProgress::OnFlashProgress);
  if (Succeeded(status)) uefi::StallMilliseconds(kSettleMilliseconds);
  return status;
}

void TakeInputAgain() {
  ToggleConsoleLock(true);
  DropPointerReports();
}

[[noreturn]] void AnnounceAndReset(screens::Session& session) {
  const Result<uefi::Event> timer =
      uefi::CreateTimerEvent(TimerRelative, kResetDelay, screens::ResetSystemNow, TPL_NOTIFY);
  // Nobody may be there to answer; without the firmware's timer, the session's clock ends the box.
  // Its timers catch up on the ticks that flashing missed, so the time is read, not counted.
  gui::Timer fallback;
  if (!timer) {
    const uint64_t deadline = gui::GetTimeBase().NowMilliseconds() + kResetDelayMilliseconds;
    fallback.Start(kEveryTick, [deadline] {
      if (gui::GetTimeBase().NowMilliseconds() >= deadline) screens::ResetSystemNow();
    });
  }
  TakeInputAgain();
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
  gui::GetApplication().RunModalSinglePass();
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
  gui::GetApplication().RunModalSinglePass();
  if (source == ImageSource::Storage) page.ShowCanonicalName(image);
  return true;
}

}  // namespace

void UpdateFirmware(KivFlashPage& page, ByteView image, ImageSource source) {
  const auto occupied = page.Occupy();
  page.Show();
  PaintNow();

  ImageFlashDriver driver;
  if (const EFI_STATUS status = driver.Admit(image); Failed(status)) {
    return ReportRefusal(page.session(), status, source);
  }
  if (source != ImageSource::Staged && !ConfirmImage(page, IdentityOf(driver.Protocol()), source)) {
    return;
  }
  if (Succeeded(FlashBiosImage(page, driver))) AnnounceAndReset(page.session());

  TakeInputAgain();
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
