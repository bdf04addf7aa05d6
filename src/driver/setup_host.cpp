#include "driver/setup_host.h"

#include "contracts/key_code_input.h"
#include "gui/core/display.h"
#include "post/boot/main_flow.h"
#include "post/post.h"
#include "post/screen/post_display.h"

namespace vorq {

// Passes the setup gate and stays until a key is pressed.
EFI_STATUS GraphicalSetupHost::EnterGraphicalSetup() {
  post::Post::Get().enter_setup_requested = false;
  post::RunSetupEntryHooks();
  return PollUntilKey().Status();
}

void GraphicalSetupHost::SetGopMode1024() {
  if (auto* graphics = post::PostDisplay::Get().graphics) gui::SetGopMode1024(*graphics);
}

}  // namespace vorq
