#include "reference_board/service/service.h"

#include <atomic>

#include "base/format.h"
#include "reference_board/service/frame_unit.h"
#include "uefi/firmware.h"
#include "uefi/protocol.h"
#include "uefi/variable.h"

namespace vorq::board {
namespace {

constexpr uint64_t kServicePeriod = uefi::Milliseconds(10);

EFI_STATUS Answer(ServiceRequest& request, ByteView data) {
  request.size = CopyBytes(request.data, data);
  return request.size == data.size() ? EFI_SUCCESS : EFI_BUFFER_TOO_SMALL;
}

String DescribeVariables() {
  constexpr size_t kLongestName = 512;
  String lines;
  std::vector<char16_t> name(kLongestName);
  EFI_GUID vendor = {};
  for (;;) {
    size_t size = ElementBytes(name).size();
    if (Failed(uefi::RuntimeServices().GetNextVariableName(&size, name.data(), &vendor))) break;
    lines += Format(u"%g %s\n", vendor, name.data());
  }
  return lines;
}

}  // namespace

EFI_STATUS Service::Start() {
  page_ = TRY(uefi::LocateProtocol<ServicePage>());
  // Before the drivers that come after, and everything that they call.
  if (Result<StackGauge> stack = StackGauge::Paint()) stack_ = *stack;
  TRY(keys_.emplace(*page_).Start());
  text_.emplace(*page_);
  // Above TPL_CALLBACK, at which the POST password prompt waits.
  const auto serve = [this] { ServeOpenRequest(); };
  timer_ = TRY(uefi::CreateTimerEvent(TimerPeriodic, kServicePeriod, serve, TPL_NOTIFY));

  page_->polls_since_input = 0;
  page_->pointer_reports_pending = 0;
  page_->starts = page_->starts + 1;
  while (page_->hold != 0) SleepOneTick();
  return EFI_SUCCESS;
}

void Service::ServeOpenRequest() {
  const uint32_t number = page_->request_number;
  if (number == page_->reply_number) return;
  std::atomic_thread_fence(std::memory_order_acquire);
  page_->request.status = Serve(page_->request);
  std::atomic_thread_fence(std::memory_order_release);
  page_->reply_number = number;
}

EFI_STATUS Service::Serve(ServiceRequest& request) {
  const uefi::VariableKey key = {FieldText(request.name), request.vendor};
  switch (request.operation) {
    case ServiceOperation::GetVariable: {
      const uefi::Variable variable = TRY(uefi::ReadVariable(key));
      request.attributes = variable.attributes;
      return Answer(request, variable.data);
    }
    case ServiceOperation::SetVariable:
      if (request.size == 0) return uefi::DeleteVariable(key);
      return uefi::WriteVariable(key, request.attributes,
                                 TRY(Slice(ByteView(request.data), 0, request.size)));
    case ServiceOperation::ListVariables: return Answer(request, ElementBytes(DescribeVariables()));
    case ServiceOperation::MeasureFrameUnit:
      return Answer(request, BytesOf(TRY(MeasureFrameUnit())));
    case ServiceOperation::MeasureMemory:
      if (!memory_) memory_.emplace();
      return Answer(request, BytesOf(memory_->Read()));
    case ServiceOperation::MeasureStack:
      if (!stack_) return EFI_NOT_FOUND;
      return Answer(request, BytesOf(stack_->Read()));
  }
  return EFI_UNSUPPORTED;
}

}  // namespace vorq::board
