#include "engine/post_boxes.h"

#include "uefi/abi/console.h"
#include "uefi/firmware.h"
#include "uefi/protocol.h"

namespace vorq::engine {

Result<uint8_t> ShowMessageBox(const String& title, const String& message, PostBoxType type) {
  const auto* post = TRY(uefi::LocateProtocol<PostManagerProtocol>());
  uint8_t button = 0;
  TRY(post->ShowPostMessageBox(title.c_str(), message.c_str(), type, &button));
  return button;
}

void ShowUnrecoverableError(const String& message) {
  constexpr uint64_t kSecondsShown = 20;
  const auto* post = uefi::FindProtocol<PostManagerProtocol>();
  EFI_EVENT timer = nullptr;
  if (post != nullptr && Succeeded(post->ShowPostInfoBox(u" Unrecoverable Error", message.c_str(),
                                                         kSecondsShown, &timer))) {
    return;
  }
  if (auto* console = uefi::SystemTable().ConOut) console->OutputString(console, message.c_str());
}

}  // namespace vorq::engine
