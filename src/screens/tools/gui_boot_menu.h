// Boots an entry of the boot manager straight from the setup.
#pragma once

namespace vorq::post {
class Post;
}  // namespace vorq::post

namespace vorq::screens {

// Lists the enabled entries. The current screen comes back when the chosen one returns.
void OpenGuiBootMenu(post::Post& post);

}  // namespace vorq::screens
