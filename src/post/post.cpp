#include "post/post.h"

#include "post/screen/bgrt.h"
#include "post/screen/post_display.h"
#include "post/screen/post_messages.h"
#include "post/screen/post_screen.h"
#include "post/screen/progress_bar.h"
#include "post/screen/text_screen.h"
#include "post/text/message_boxes.h"

namespace vorq::post {

struct Post::Units {
  TextScreen text_screen;
  PostDisplay display;
  PostMessages messages;
  PostProgressBar progress_bar;
  PublishedBgrt bgrt;
  OpenTextBoxes text_boxes;
  PostScreen screen;
};

Post::Post(SetupHost& setup_host)
    : manager(), setup_host_(setup_host), units_(std::make_unique<Units>()) {}

Post::~Post() = default;

}  // namespace vorq::post
