#include "contracts/load_option.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/format.h"
#include "uefi/abi/console.h"

namespace vorq {
namespace {

constexpr unsigned kFirstModifierBit = 8;
constexpr unsigned kKeyCountShift = 30;

// What each modifier bit of the key data asks for, from the first on.
constexpr uint32_t kModifiers[] = {
    EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED,
    EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED,
    EFI_LEFT_ALT_PRESSED | EFI_RIGHT_ALT_PRESSED,
    EFI_LEFT_LOGO_PRESSED | EFI_RIGHT_LOGO_PRESSED,
    EFI_MENU_KEY_PRESSED,
    EFI_SYS_REQ_PRESSED,
};

uint32_t ShiftStateOf(uint32_t key_data) {
  uint32_t state = EFI_SHIFT_STATE_VALID;
  for (size_t i = 0; i < std::size(kModifiers); ++i) {
    if ((key_data >> (kFirstModifierBit + i) & 1) != 0) state |= kModifiers[i];
  }
  return state;
}

}  // namespace

Result<LoadOption> ParseLoadOption(ByteView variable) {
  ByteReader reader(variable);
  LoadOption option;
  option.attributes = TRY(reader.U32());
  const uint16_t path_list_size = TRY(reader.U16());
  option.description = TRY(reader.TerminatedUtf16());
  const ByteView path_list = TRY(reader.Bytes(path_list_size));
  option.path = TRY(uefi::DevicePath::Parse(path_list));
  option.further_paths = ToVector(path_list.subspan(option.path.View().size()));
  option.optional_data = ToVector(reader.Rest());
  return option;
}

Bytes SerializeLoadOption(const LoadOption& option) {
  return ByteWriter()
      .U32(option.attributes)
      .U16(static_cast<uint16_t>(option.path.View().size() + option.further_paths.size()))
      .TerminatedUtf16(option.description)
      .Append(option.path.View())
      .Append(option.further_paths)
      .Append(option.optional_data)
      .Take();
}

String BootOptionName(uint16_t number) { return Format(u"Boot%04X", number); }

String DriverOptionName(uint16_t number) { return Format(u"Driver%04X", number); }

Result<KeyOption> ParseKeyOption(ByteView variable) {
  ByteReader reader(variable);
  KeyOption option = {};
  const uint32_t key_data = TRY(reader.U32());
  option.boot_option_crc = TRY(reader.U32());
  option.boot_option = TRY(reader.U16());
  option.key.shift_state = ShiftStateOf(key_data);
  for (uint32_t count = key_data >> kKeyCountShift; count > 0; --count) {
    const auto key = TRY(reader.Read<EFI_INPUT_KEY>());
    option.key.scan_code |= key.ScanCode;
    option.key.character |= key.UnicodeChar;
  }
  return option;
}

std::optional<uint16_t> GetBbsDeviceType(const uefi::DevicePath& path) {
  constexpr uint8_t kTypeMask = 0x7F;  // Early firmware set the high bit.
  if (path.IsEmpty()) return std::nullopt;
  const uefi::DevicePathNode first = path.Nodes().front();
  if ((first.Type() & kTypeMask) != BBS_DEVICE_PATH || first.SubType() != BBS_BBS_DP) {
    return std::nullopt;
  }
  return ReadAt<uint16_t>(first.Data()).ValueOr(0);
}

}  // namespace vorq
