#include "update/net/trace.h"

#include "uefi/status_code.h"

namespace vorq::net {
namespace {

constexpr size_t kLongestLine = 2006;
constexpr size_t kOverflowNoticeOffset = 1978;
constexpr std::string_view kOverflowNotice = "... DEBUG BUFFER OVERFLOW!!!\n";

}  // namespace

EFI_STATUS ReportTraceLine(std::string line) {
  if (line.empty()) return EFI_SUCCESS;
  if (line.size() > kLongestLine) line.replace(kOverflowNoticeOffset, line.size(), kOverflowNotice);
  using Record = EFI_STATUS_CODE_STRING_DATA;
  const Record record = {
      .DataHeader = {.HeaderSize = sizeof(EFI_STATUS_CODE_DATA),
                     .Size = sizeof(Record) - sizeof(EFI_STATUS_CODE_DATA),
                     .Type = Record::kGuid},
      .StringType = Record::kAscii,
      .Ascii = line.c_str(),
  };
  return uefi::ReportStatus(EFI_DEBUG_CODE, EFI_SOFTWARE_UNSPECIFIED, &record.DataHeader);
}

std::string DumpBytes(ByteView bytes, StringView format) {
  std::string dump;
  for (const uint8_t byte : bytes) dump += Narrow(Format(format, byte));
  return dump;
}

}  // namespace vorq::net
