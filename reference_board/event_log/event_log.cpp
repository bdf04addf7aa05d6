#include "reference_board/event_log/event_log.h"

#include "reference_board/common/log.h"
#include "uefi/firmware.h"
#include "uefi/protocol.h"

namespace vorq::board {
namespace {

// The stock firmware reports every step of its bus drivers and its dispatcher. Those codes all lie
// below the codes of boot-service drivers.
constexpr uint32_t kFirstLoggedCode = 0x03050000;

void LogTrace(std::string_view text) {
  for (const std::string_view line : Split(text, '\n')) {
    if (!line.empty()) Log(u"trace %a", line);
  }
}

}  // namespace

EventLog::~EventLog() {
  install_.Undo();
  uefi::UpdateTableCrc(uefi::BootServices().Hdr);
}

EFI_STATUS EventLog::Start() {
  // The status-code service outlives this driver.
  exit_boot_services_ = TRY(uefi::Event::Create(
      EVT_SIGNAL_EXIT_BOOT_SERVICES, [this] { report_.Undo(); }, TPL_NOTIFY));
  auto* status_codes = TRY(uefi::LocateProtocol<EFI_STATUS_CODE_PROTOCOL>());
  report_.Apply(status_codes->ReportStatusCode,
                [](auto type, auto value, auto instance, auto caller, auto data) {
                  if (value >= kFirstLoggedCode) Log(u"status %08X %08X", type, value);
                  if (const char* text = AsciiOf(data)) LogTrace(text);
                  return Get().report_.Original()(type, value, instance, caller, data);
                });

  EFI_BOOT_SERVICES& services = uefi::BootServices();
  install_.Apply(services.InstallProtocolInterface,
                 [](auto handle, auto guid, auto type, auto interface) {
                   const bool on_new_handle = handle != nullptr && *handle == nullptr;
                   if (on_new_handle && guid != nullptr && interface == nullptr)
                     Log(u"signal %g", *guid);
                   return Get().install_.Original()(handle, guid, type, interface);
                 });
  uefi::UpdateTableCrc(services.Hdr);
  return EFI_SUCCESS;
}

}  // namespace vorq::board
