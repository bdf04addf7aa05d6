#include "reference_board/boot_options/boot_options.h"

#include <algorithm>
#include <set>

#include "contracts/load_option.h"
#include "reference_board/common/board_events.h"
#include "reference_board/common/log.h"
#include "reference_board/common/settings.h"
#include "uefi/file.h"
#include "uefi/protocol.h"
#include "uefi/variable.h"

namespace vorq::board {
namespace {

// A second path in the option's list, which no loader gets to see.
Bytes OwnMark() {
  constexpr EFI_GUID kMadeByBoard = "E2C60B4D-71F9-4A38-95B0-3D8A6F1C27E5"_guid;
  return ToVector(
      uefi::DevicePath().Append(MEDIA_DEVICE_PATH, MEDIA_VENDOR_DP, BytesOf(kMadeByBoard)).View());
}

Result<LoadOption> OptionForVolume(EFI_HANDLE volume) {
  TRY(TRY(uefi::File::OpenVolume(volume)).Open(kFallbackBootFile));
  const uefi::DevicePath path = TRY(uefi::DevicePath::OfHandle(volume));
  const auto partition = path.Find(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP);
  LoadOption option;
  option.further_paths = OwnMark();
  if (path.Find(MESSAGING_DEVICE_PATH, MSG_USB_DP)) {
    option.description = u"UEFI: USB Drive";
    option.path = path;
  } else if (partition) {
    option.description = u"UEFI OS";
    option.path.Append(*partition).AppendFile(kFallbackBootFile);
  } else {
    option.description = u"UEFI: Removable Drive";
    option.path = path;
  }
  return option;
}

// Internal disks first.
std::vector<LoadOption> ListWantedOptions() {
  std::vector<LoadOption> internal;
  std::vector<LoadOption> removable;
  for (EFI_HANDLE volume : uefi::LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    const Result<LoadOption> option = OptionForVolume(volume);
    if (!option) continue;
    const bool names_file = option->path.Find(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP).has_value();
    (names_file ? internal : removable).push_back(*option);
  }
  internal.insert(internal.end(), removable.begin(), removable.end());
  return internal;
}

// The boot manager adds new options to the boot order, and drops those that are gone.
void RefreshOptions() {
  constexpr StringView kPrefix = u"Boot";
  constexpr unsigned kHexadecimal = 16;
  std::vector<LoadOption> missing = ListWantedOptions();
  std::set<uint64_t> taken;
  for (const String& name : uefi::ListVariables(EFI_GLOBAL_VARIABLE)) {
    if (!name.starts_with(kPrefix)) continue;
    const auto number = ParseUnsigned(StringView(name).substr(kPrefix.size()), kHexadecimal);
    if (!number) continue;
    taken.insert(*number);
    const Result<LoadOption> option = ParseLoadOption(uefi::GetVariableCopy({name}).ValueOr({}));
    if (!option) continue;
    const auto same_path = [&option](const LoadOption& other) {
      return other.path == option->path;
    };
    if (std::erase_if(missing, same_path) == 0 && option->further_paths == OwnMark()) {
      uefi::DeleteVariable({name});
    }
  }
  uint16_t number = 0;
  for (const LoadOption& option : missing) {
    while (!taken.insert(number).second) ++number;
    const String name = BootOptionName(number);
    const EFI_STATUS status =
        uefi::WriteVariable({name}, uefi::kStoredRuntime, SerializeLoadOption(option));
    Log(u"boot options: %s \"%s\": %r", name, option.description, status);
  }
}

}  // namespace

EFI_STATUS DiskBootOptions::Start() {
  if (NumberSetting(u"disk_options", 1) == 0) return EFI_SUCCESS;
  devices_connected_ = TRY(uefi::ProtocolWatch::Create(kDevicesConnected, RefreshOptions));
  return EFI_SUCCESS;
}

}  // namespace vorq::board
