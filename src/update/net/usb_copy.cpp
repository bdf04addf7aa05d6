#include "update/net/usb_copy.h"

#include <algorithm>

#include "storage/pending_file.h"
#include "uefi/device_path.h"
#include "uefi/file.h"
#include "uefi/protocol.h"
#include "update/net/trace.h"
#include "update/net/zip.h"

namespace vorq::net {
namespace {

constexpr StringView kFixedName = u"\\Download.CAP";

bool IsPlainCharacter(char c) {
  return c >= ' ' && c <= '~' && !std::string_view("\\/:*?\"<>|").contains(c);
}

bool IsBehindRootUsbController(EFI_HANDLE volume) {
  const Result<uefi::DevicePath> path = uefi::DevicePath::OfHandle(volume);
  if (!path) return false;
  const std::vector<uefi::DevicePathNode> nodes = path->Nodes();
  return nodes.size() >= 3 && nodes[0].Is(ACPI_DEVICE_PATH, ACPI_DP) &&
         nodes[1].Is(HARDWARE_DEVICE_PATH, HW_PCI_DP) &&
         nodes[2].Is(MESSAGING_DEVICE_PATH, MSG_USB_DP);
}

EFI_STATUS WriteCopy(EFI_HANDLE volume, StringView name, ByteView content, ExistingFile existing) {
  uefi::File root = TRY(uefi::File::OpenVolume(volume));
  if (existing == ExistingFile::Kept && root.Open(name)) {
    NetDebugPrint("CopyFileToUSB: the drive keeps its own %s\n", name);
    return EFI_SUCCESS;
  }
  return TRY(storage::PendingFile::Create(std::move(root), name)).Commit(content);
}

}  // namespace

String BackupNameOf(std::string_view entry_name, size_t longest) {
  const bool usable = entry_name.size() <= longest &&
                      std::ranges::all_of(entry_name, IsPlainCharacter) &&
                      HasCapsuleExtension(entry_name);
  return usable ? Widen(entry_name) : String(kFixedName);
}

EFI_STATUS CopyFileToUSB(StringView name, ByteView content, ExistingFile existing) {
  NetDebugPrint("CopyFileToUSB\n");
  NetDebugPrint("gStg2BackupFileNames1[0].FileName = %s\n", name);
  EFI_STATUS status = EFI_NOT_FOUND;
  bool written = false;
  for (EFI_HANDLE volume : uefi::LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    if (!IsBehindRootUsbController(volume)) continue;
    status = Traced(WriteCopy(volume, name, content, existing), "CopyFileToUSB Fail: %r\n");
    written = written || status == EFI_SUCCESS;
  }
  return written ? EFI_SUCCESS : status;
}

}  // namespace vorq::net
