#include "screens/session/session.h"

#include "engine/hooks.h"
#include "gui/core/application.h"

namespace vorq::screens {

Session::Session(Screens& screens, post::Post& post, engine::Engine& engine,
                 EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics, PointerDeviceProtocol& pointer)
    : screens_(screens),
      post_(post),
      engine_(engine),
      links_(engine, *this),
      toolkit_(links_, engine::TranslateKeyToAction, graphics, &pointer, screens.hardware()) {}

// Once the application is exiting, a half-typed entry is not committed as its box loses the focus.
Session::~Session() {
  gui::CApplication& application = toolkit_.application();
  application.Exit();
  application.CancelPointerCapture();
  application.ClearFocusables();
  parts_.Clear();
}

void EndSession(Session& session) { session.toolkit().application().Exit(); }

bool IsPointerBusy() {
  const gui::CPointerDevice* pointer = gui::GetApplication().GetPointerDevice();
  return pointer != nullptr && pointer->IsBusy();
}

}  // namespace vorq::screens
