// Tells the user that Secure Boot refused an image. Any other status shows nothing.
#pragma once

#include "base/status.h"

namespace vorq::post {

class Post;

void ShowSecurityViolationMessage(Post& post, EFI_STATUS status);
// After a legacy boot, where the console is in text mode already.
void ShowSecurityViolationMessageText(Post& post, EFI_STATUS status);

}  // namespace vorq::post
