#include "uefi/status_code.h"

#include "uefi/protocol.h"

namespace vorq::uefi {
namespace {

constexpr size_t kLongestLine = 2006;
constexpr size_t kOverflowNoticeOffset = 1978;
constexpr std::string_view kOverflowNotice = "... DEBUG BUFFER OVERFLOW!!!\n";

}  // namespace

EFI_STATUS ReportStatus(uint32_t type, uint32_t value, const EFI_STATUS_CODE_DATA* data) {
  auto* service = TRY(LocateProtocol<EFI_STATUS_CODE_PROTOCOL>());
  return service->ReportStatusCode(type, value, 0, nullptr, data);
}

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
  return ReportStatus(EFI_DEBUG_CODE, EFI_SOFTWARE_UNSPECIFIED, &record.DataHeader);
}

}  // namespace vorq::uefi
