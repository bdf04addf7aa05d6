// A boot image that logs what it was started with and returns: with an error when its load options
// are "fail", else with success.
#include "reference_board/common/log.h"
#include "uefi/image_main.h"
#include "uefi/protocol.h"
#include "uefi/variable.h"

namespace vorq::board {
namespace {

String DescribeNumber(StringView variable) {
  const Result<uint16_t> number = uefi::ReadVariableAs<uint16_t>({variable});
  return number ? Format(u"%04X", *number) : u"none";
}

EFI_STATUS Report(EFI_HANDLE image) {
  const auto* loaded = TRY(uefi::HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image));
  const String options = Utf16FromBytes(ViewOf(loaded->LoadOptions, loaded->LoadOptionsSize));
  Log(u"boot report: current %s, next %s, options \"%s\"", DescribeNumber(u"BootCurrent"),
      DescribeNumber(u"BootNext"), options);
  return options == u"fail" ? EFI_LOAD_ERROR : EFI_SUCCESS;
}

}  // namespace
}  // namespace vorq::board

EFI_STATUS ImageMain(EFI_HANDLE image) { return vorq::board::Report(image); }
