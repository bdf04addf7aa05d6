// Any driver can publish forms. The input is the inside of a formset, taken from its parse to the
// evaluation of each of its controls.
#include "engine/forms/conditions.h"
#include "engine/forms/control_copy.h"
#include "engine/forms/formset_parser.h"
#include "engine/forms/page_set.h"
#include "fuzz/fuzz.h"
#include "support/engine_rig.h"
#include "support/form_owner.h"

namespace vorq::ifr {
namespace {

constexpr EFI_GUID kGuid = "7D02C6B1-58E4-4F3A-9B17-E2A40C6D83F5"_guid;

std::vector<Bytes> SampleFormsets() {
  const Code stores = EfiVarStore(1, kGuid, "Store", 16) + NameValueStore(2, kGuid);
  const Code options =
      Option(1, 1, EFI_IFR_OPTION_DEFAULT) + SuppressIf(EqIdVal(2, 0), Option(1, 2));
  const Code text = Scoped(StringQuestion({3, 2, 1}, 4), Default(EFI_IFR_TYPE_STRING, uint16_t{1}) +
                                                             NoSubmitIf(1, Op(EFI_IFR_THIS_OP)));
  const Code map = Op(EFI_IFR_FORM_MAP_OP, uint16_t{2}, uint16_t{1}, EFI_HII_STANDARD_FORM_GUID);
  const Code read = Scoped(Numeric({4}), Op(EFI_IFR_READ_OP) + Number(1));
  const Code far_link =
      QuestionOp(EFI_IFR_REF_OP, {}, uint16_t{1}, uint16_t{1}, kGuid, uint16_t{1});
  return {
      (stores + Form(1, GrayOutIf(EqIdVal(1, 1), OneOf({1, 1, 0}, options)) + text)).bytes,
      (Form(1, Ref(2) + Scoped(Op(EFI_IFR_RULE_OP, uint8_t{1}), True())) +
       Scoped(map, read + far_link))
          .bytes,
  };
}

}  // namespace
}  // namespace vorq::ifr

namespace vorq::engine {
namespace {

void ParseAndEvaluate(ByteView input) {
  const ifr::Code body{ToVector(input)};
  // The input as a whole package, for the header and the FORM_SET.
  (void)ParseFormsPackage(std::make_shared<const Bytes>(ifr::FormsPackage(body)),
                          [](StringId) { return u""; });

  static test::EngineRig rig;
  const test::FormOwner owner(ifr::Formset(ifr::kGuid, body));
  rig.EnterSetup();
  const std::span<const PageRef> pages = FormPages(Engine::Get());
  for (const PageRef& page : pages) {
    Require(page->parent_page < pages.size(), "a page has no parent page");
    Require(page == GetPageRecord(Engine::Get().page_set(), page->page_number),
            "a page does not know its number");
    for (const ControlRef& control : page->controls) {
      Require(control->destination_page < pages.size(), "a link leads to no page");
      ControlRecord copy = *control;
      SetControlPrompt(copy, 1);
      SetControlOptions(copy, GetControlOptions(Engine::Get(), copy).options);
      GetEqIdValue(Engine::Get(), copy);
      EvaluateControlCondition(Engine::Get(), *control);
    }
  }
  ResetPageTables(Engine::Get());
  rig.boxes.shown.clear();
}

}  // namespace
}  // namespace vorq::engine

std::vector<vorq::Bytes> vorq::fuzz::Seeds() { return ifr::SampleFormsets(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorq::engine::ParseAndEvaluate({data, size});
  return 0;
}
