#pragma once

namespace vorq::post {

class Post;

// Runs the board's own checks and lets it report their findings, which may end in a request for
// setup.
void RunPlatformPostCheck(Post& post);

}  // namespace vorq::post
