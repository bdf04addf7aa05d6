// The setup database is read from the firmware volume, and its offsets are then applied to the
// packages that drivers publish: a damaged one is refused, or bound without reading past them.
#include "engine/forms/conditions.h"
#include "engine/forms/control_copy.h"
#include "engine/forms/page_set.h"
#include "engine/forms/setup_database.h"
#include "fake/hii.h"
#include "forms/setup.h"
#include "fuzz/fuzz.h"
#include "support/engine_rig.h"

namespace vorq::engine {
namespace {

ByteView BoardBlob() { return ByteView(forms::setup::kDatabase).subspan(sizeof(EFI_GUID)); }

test::EngineRig& RigWithTheBoardsForms() {
  static test::EngineRig rig;
  static const bool published = (rig.firmware.hii().Add(forms::setup::kPackageList), true);
  (void)published;
  return rig;
}

void IndexAndBind(ByteView blob) {
  test::EngineRig& rig = RigWithTheBoardsForms();
  Result<SetupDatabase> database = IndexSetupDataBlob(blob);
  if (!database) return;
  rig.Start(std::move(*database));
  if (Failed(BuildDynamicPages(Engine::Get()))) return;
  const std::span<const PageRef> pages = FormPages(Engine::Get());
  for (const PageRef& page : pages) {
    Require(page->parent_page < pages.size(), "a page has no parent page");
    for (const ControlRef& control : page->controls) {
      Require(control->destination_page < pages.size(), "a link leads to no page");
      ControlRecord copy = *control;
      SetControlOptions(copy, GetControlOptions(Engine::Get(), copy).options);
      EvaluateControlCondition(Engine::Get(), *control);
    }
  }
  ResetPageTables(Engine::Get());
}

}  // namespace
}  // namespace vorq::engine

std::vector<vorq::Bytes> vorq::fuzz::Seeds() { return {vorq::ToVector(vorq::engine::BoardBlob())}; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorq::engine::IndexAndBind({data, size});
  return 0;
}
