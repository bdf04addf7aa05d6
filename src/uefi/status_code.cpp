#include "uefi/status_code.h"

#include "uefi/protocol.h"

namespace vorq::uefi {

EFI_STATUS ReportStatus(uint32_t type, uint32_t value, const EFI_STATUS_CODE_DATA* data) {
  auto* service = TRY(LocateProtocol<EFI_STATUS_CODE_PROTOCOL>());
  return service->ReportStatusCode(type, value, 0, nullptr, data);
}

}  // namespace vorq::uefi
