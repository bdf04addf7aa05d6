// The tables through which other drivers reach POST.
#pragma once

#include "contracts/post_manager.h"

namespace vorq::post {

// The table with the text-mode boxes.
PostManagerProtocol MakePostManagerTable();
const BgrtStatusProtocol& GetBgrtStatusTable();

// Publishes the key-status table, and notes the board's fast-boot policy for the password gate.
void InstallPostKeyStatusProtocol();

}  // namespace vorq::post
