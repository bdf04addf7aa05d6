// The pictures of POST: the boot logo, the badges and the board image.
#pragma once

#include "base/bytes.h"
#include "post/screen/image_layout.h"

namespace vorq::post {

enum class ImageFit : uint8_t {
  AsIs,        // An image larger than the screen is left out.
  SwitchMode,  // The same, after trying the mode nearest to such an image's size.
  LogoBox,     // Scaled to 40% of the screen.
};

struct DrawnImage {
  gfx::Size size;  // As decoded.
  gfx::Rect area;  // What it covers on the screen.
};

class Post;
struct PostDisplay;

// Draws a BMP or JPEG file.
Result<DrawnImage> DrawPostImage(PostDisplay& display, ByteView file, ImagePosition position,
                                 ImageFit fit);

// The members of HookShowPostLogo.
void DrawBootLogo(Post& post);
void ResetIfRequested();
void DrawBootLogoLargeScreen(Post& post);
void DrawBoardImageLargeScreen(Post& post);

}  // namespace vorq::post
