#include "driver/driver.h"

#include "driver/hook_table.h"
#include "engine/hii_context.h"
#include "engine/hooks.h"
#include "gui/resources/image_cache.h"

namespace vorq {

// In the order of the entry's steps, and so destroyed in the reverse.
struct Driver::Parts {
  engine::Hooks hooks{kHookTable};
  engine::HiiContext hii;
  gui::CImageCache images;
};

Driver::Driver() : parts_(std::make_unique<Parts>()) {}
Driver::~Driver() = default;

EFI_STATUS Driver::SetupEngineEntry() {
  TRY(engine::LocateHiiProtocols());
  engine::CallHook(engine::HookId::HookEngineStart);
  return EFI_SUCCESS;
}

}  // namespace vorq
