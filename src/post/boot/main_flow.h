// From the end of the self test to an operating system or to setup.
#pragma once

#include "base/status.h"

namespace vorq::post {

class Post;

// Waits for the boot timeout, follows the boot flow, enters setup on request and tries BootNext
// and the boot order. It returns only in BootFlow::NoSetup, or from a nested call, which shows
// setup and nothing else.
EFI_STATUS PostBootMain(Post& post);

// Hands the screen to the graphical setup for one session.
EFI_STATUS RunSetupSession(Post& post);

// Announces setup to other drivers and asks for its password. Only the first call of a boot acts.
void RunSetupEntryHooks(Post& post);

}  // namespace vorq::post
