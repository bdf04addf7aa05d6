#include "engine/cleanup.h"

#include "engine/engine.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/page_set.h"
#include "engine/hii_font.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "uefi/abi/console.h"
#include "uefi/firmware.h"

namespace vorq::engine {

void SetupEngineCleanup(Engine& engine) {
  SendFormCallbacks(engine, CallbackKind::FormClose);
  engine.values().cache.Free();
  ResetPageTables(engine);
  FreeGlyphWidthCache(engine.hii());
  ResetConsole();
}

void ResetConsole() {
  if (auto* console = uefi::SystemTable().ConOut) {
    console->Reset(console, /*ExtendedVerification=*/false);
    console->ClearScreen(console);
    console->EnableCursor(console, false);
  }
}

}  // namespace vorq::engine
