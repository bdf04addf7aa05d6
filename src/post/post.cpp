#include "post/post.h"

#include "engine/engine.h"
#include "engine/values.h"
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
  explicit Units(Post& post)
      : display(post), messages(text_screen), text_boxes(post), hdd_security(post) {}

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

Post::Post(SetupHost& setup_host, uefi::Hardware& hardware)
    : manager(MakePostManagerTable()),
      setup_host_(setup_host),
      hardware_(hardware),
      units_(std::make_unique<Units>(*this)) {}

Post::~Post() = default;

engine::Engine& Post::engine() {
  Require(engine_ != nullptr, "POST used the engine before it started");
  return *engine_;
}

engine::VariableCache& Post::cache() { return engine().values().cache; }

TextScreen& Post::text_screen() { return units_->text_screen; }
PostDisplay& Post::display() { return units_->display; }
PostMessages& Post::messages() { return units_->messages; }
PostProgressBar& Post::progress_bar() { return units_->progress_bar; }
PublishedBgrt& Post::bgrt() { return units_->bgrt; }
OpenTextBoxes& Post::text_boxes() { return units_->text_boxes; }
BootOptions& Post::boot_options() { return units_->boot_options; }
OptionNameStrings& Post::option_names() { return units_->option_names; }
HotKeys& Post::hot_keys() { return units_->hot_keys; }
HddSecurity& Post::hdd_security() { return units_->hdd_security; }
CsmState& Post::csm() { return units_->csm; }
ConsoleInWatch& Post::console_in() { return units_->console_in; }
SharedLanguages& Post::shared_languages() { return units_->shared_languages; }
PostServices& Post::services() { return units_->services; }
PostScreen& Post::screen() { return units_->screen; }

}  // namespace vorq::post
