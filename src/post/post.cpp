#include "post/post.h"

#include "post/boot/boot_options.h"
#include "post/boot/option_rows.h"
#include "post/keys/hot_keys.h"
#include "post/platform/csm_policy.h"
#include "post/platform/hook_members.h"
#include "post/post_manager.h"
#include "post/screen/bgrt.h"
#include "post/screen/post_display.h"
#include "post/screen/post_messages.h"
#include "post/screen/post_screen.h"
#include "post/screen/progress_bar.h"
#include "post/screen/text_screen.h"
#include "post/security/hdd_security.h"
#include "post/text/message_boxes.h"
#include "post/ui_provider.h"

namespace vorq::post {

struct Post::Units {
  TextScreen text_screen;
  PostDisplay display;
  PostMessages messages;
  PostProgressBar progress_bar;
  PublishedBgrt bgrt;
  OpenTextBoxes text_boxes;
  BootOptions boot_options;
  OptionNameStrings option_names;
  HotKeys hot_keys;
  HddSecurity hdd_security;
  CsmState csm;
  ConsoleInWatch console_in;
  SharedLanguages shared_languages;
  PostServices services;
  PostScreen screen;
};

Post::Post(SetupHost& setup_host)
    : manager(MakePostManagerTable()), setup_host_(setup_host), units_(std::make_unique<Units>()) {}

Post::~Post() = default;

}  // namespace vorq::post
