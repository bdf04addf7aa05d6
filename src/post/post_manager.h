// The tables through which other drivers reach POST.
#pragma once

#include "base/instance.h"
#include "contracts/post_manager.h"
#include "uefi/protocol.h"

namespace vorq::post {

// The table with the text-mode boxes.
PostManagerProtocol MakePostManagerTable();

struct PostServices : Instance<PostServices> {
  PostServices();

  BgrtStatusProtocol bgrt_status;
  PostKeyStatusProtocol key_status;
  uefi::InstalledProtocol installed_key_status;
};

// Publishes the key-status table, and notes the board's fast-boot policy for the password gate.
void InstallPostKeyStatusProtocol();

}  // namespace vorq::post
