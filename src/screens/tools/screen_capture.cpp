#include "screens/session/hot_keys.h"

#include "base/format.h"
#include "base/scope.h"
#include "engine/hii_strings.h"
#include "gfx/codec/bmp_encoder.h"
#include "gui/core/paint_manager.h"
#include "gui/core/toolkit.h"
#include "pictures/ids.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/session/session.h"
#include "storage/volume_table.h"
#include "strings/tools.h"
#include "uefi/firmware.h"

namespace vorq::screens {
namespace {

constexpr int kYearsPerCentury = 100;

struct Capture {
  bool busy = false;
};

void ShowFailure(Session& session, StringId reason) {
  ShowMessageBoxIds(session, strings::kCaptureFailed, reason);
}

Result<Buffer> EncodeScreen() {
  const gfx::Bitmap* screen = gui::GetPaintManager().GetScreenBitmap();
  if (screen == nullptr) return EFI_OUT_OF_RESOURCES;
  return gfx::EncodeBmp(*screen, gfx::BmpDepth::WithAlpha);
}

String CapturePath(const storage::Volume& volume) {
  const EFI_TIME now = uefi::GetTime().ValueOr({});
  return Format(u"%s%02d%02d%02d%02d%02d%02d.BMP", volume.name, now.Year % kYearsPerCentury,
                now.Month, now.Day, now.Hour, now.Minute, now.Second);
}

// Half a picture is of no use, and would only take the last of the drive's room; nor may it take
// the place of a capture made in the same second.
void CaptureScreenToFile(Session& session, const storage::VolumeTable& volumes, const String& path,
                         ByteView bmp) {
  Result<storage::PendingFile> file = volumes.CreatePendingFile(path);
  if (!file) return ShowFailure(session, strings::kCaptureNotWritable);
  if (Failed(std::move(*file).Commit(bmp))) return ShowFailure(session, strings::kCaptureNoRoom);
  ShowMessageBoxText(session, strings::kCaptureDone,
                     Format(u"%s %s", engine::GetOwnString(strings::kCaptureSavedIn), path));
}

}  // namespace

void HandleKeyF12(Session& session) {
  Capture& capture = session.Part<Capture>();
  if (capture.busy) return;
  const ScopedValue busy(capture.busy, true);

  storage::VolumeTable volumes;
  if (Failed(volumes.RefreshVolumeTable()) || volumes.UsbVolumes().empty()) {
    return ShowFailure(session, strings::kCaptureNoDrive);
  }
  const Result<Buffer> bmp = EncodeScreen();
  if (!bmp) return ShowFailure(session, strings::kCaptureNoRoom);

  std::vector<String> labels;
  for (const storage::Volume& volume : volumes.UsbVolumes()) labels.push_back(volume.usb_label);
  const Result<size_t> drive =
      RunPopupList(session, {.title = engine::GetOwnString(strings::kCaptureChooseDrive),
                             .items = std::move(labels),
                             .picture = pictures::kDialogCapture,
                             .offers_ok = false});
  if (drive) CaptureScreenToFile(session, volumes, CapturePath(volumes.UsbVolumes()[*drive]), *bmp);
}

}  // namespace vorq::screens
