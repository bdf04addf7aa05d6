#pragma once

namespace vorq::post {
class Post;
}  // namespace vorq::post

namespace vorq::screens {

// The boot menu that POST's hot key asks for. It returns for "Enter Setup" and when nothing boots.
void ShowGuiBootPopup(post::Post& post);

}  // namespace vorq::screens
