// Starts the POST screen as soon as the firmware has a complete console.
#pragma once

#include <array>

#include "uefi/event.h"

namespace vorq {

namespace post {
class Post;
}

class ConsoleWatch : Pinned {
 public:
  explicit ConsoleWatch(post::Post& post) : post_(post) {}

  // Protocols that are already installed are seen at once.
  EFI_STATUS RegisterConsoleNotifications();

 private:
  enum Console : uint8_t { Graphics, Control, Input, Output, Pointer, kConsoleCount };

  void OnConsoleProtocolNotify(Console console);
  EFI_HANDLE NextHandleOf(Console console) const;
  void StartPostScreenWhenComplete() const;

  post::Post& post_;
  std::array<uefi::ProtocolWatch, kConsoleCount> watches_;
  std::array<bool, kConsoleCount> present_ = {};
  uefi::ProtocolWatch graphics_choice_;
};

}  // namespace vorq
