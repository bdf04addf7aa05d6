// The tables through which other drivers reach POST.
#pragma once

#include "contracts/post_manager.h"
#include "uefi/protocol.h"

namespace vorq::post {

// The table with the text-mode boxes.
PostManagerProtocol MakePostManagerTable();

class Post;

struct PostServices {
  PostServices();

  BgrtStatusProtocol bgrt_status;
  PostKeyStatusProtocol key_status;
  uefi::InstalledProtocol installed_key_status;
};

// Publishes the key-status table, and notes the board's fast-boot policy for the password gate.
void InstallPostKeyStatusProtocol(Post& post);

}  // namespace vorq::post
