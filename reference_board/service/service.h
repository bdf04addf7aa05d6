// The board's side of the service page.
#pragma once

#include <optional>

#include "reference_board/service/key_trace.h"
#include "reference_board/service/memory_gauge.h"
#include "reference_board/service/stack_gauge.h"
#include "reference_board/service/text_trace.h"

namespace vorq::board {

// Answers the host's requests, whatever else is running, and shows it the keyboard and the text
// console. It holds the start back while the host prepares variables and settings.
class Service : Pinned {
 public:
  EFI_STATUS Start();

 private:
  void ServeOpenRequest();
  EFI_STATUS Serve(ServiceRequest& request);

  ServicePage* page_ = nullptr;
  std::optional<KeyTrace> keys_;
  std::optional<TextTrace> text_;
  std::optional<MemoryGauge> memory_;
  std::optional<StackGauge> stack_;
  uefi::Event timer_;
};

}  // namespace vorq::board
