// Asks for the passwords of locked drives as their controllers come up during POST.
#pragma once

namespace vorq::post {

class Post;

// A member of HookCheckPostPassword, which answers false: it asks for no setup password.
bool RegisterHddSecurityNotify(Post& post);

// Prompts once for each locked drive, unless the drives are frozen.
void UnlockHddsAtPost(Post& post);

}  // namespace vorq::post
