// How the cost of the page set and of conditions grows with the number of questions.
#include "bench/bench.h"
#include "engine/forms/conditions.h"
#include "engine/forms/page_set.h"
#include "engine/forms/page_set_state.h"
#include "engine/values.h"
#include "support/engine_rig.h"
#include "support/form_owner.h"

namespace vorq::engine {
namespace {

constexpr EFI_GUID kGuid = "7D02C6B1-58E4-4F3A-9B17-E2A40C6D83F5"_guid;
constexpr uint16_t kFew = 1'000;
constexpr uint16_t kMany = 10'000;
constexpr uint16_t kQuestionsPerForm = 50;
constexpr double kPageSetBound = 12;
constexpr double kConditionBound = 1.5;

// A chain of forms. Each question depends on one that lies half the formset away.
ifr::Code MakeFormset(uint16_t questions) {
  const ifr::Code options = ifr::Option(1, 0, EFI_IFR_OPTION_DEFAULT) + ifr::Option(1, 1);
  ifr::Code forms = ifr::EfiVarStore(1, kGuid, "Store", kMany + 1);
  for (uint16_t form = 1, id = 1; id <= questions; ++form) {
    ifr::Code rows = ifr::Ref(form + 1);
    for (uint16_t row = 0; row < kQuestionsPerForm; ++row, ++id) {
      const uint16_t other = (id + questions / 2) % questions + 1;
      rows += ifr::SuppressIf(ifr::EqIdVal(other, 1), ifr::OneOf({id, 1, id}, options));
    }
    forms += ifr::Form(form, rows);
  }
  return ifr::Formset(kGuid, forms);
}

void EvaluateFirstPage() {
  for (const ControlRef& control : FormPages(Engine::Get())[1]->controls) {
    Require(EvaluateControlCondition(Engine::Get(), *control) == ConditionResult::None,
            "a row is hidden");
  }
}

// Makes the formset of one owner the only one that the engine sees.
void Select(const test::FormOwner& owner) { Values::Get().send_form = {{owner.handle()}}; }

void Measure() {
  test::EngineRig rig;
  const test::FormOwner few(MakeFormset(kFew));
  const test::FormOwner many(MakeFormset(kMany));
  rig.Start();

  // Each round also tears down what it built, so that neither pays for the other.
  const auto build = [](const test::FormOwner& owner) {
    Select(owner);
    BuildDynamicPages(Engine::Get());
    ResetPageTables(Engine::Get());
  };
  bench::Report("page_set_growth", bench::TimeRatio([&] { build(many); }, [&] { build(few); }),
                kPageSetBound);

  // The two page sets take turns in the engine.
  const auto keep = [&](const test::FormOwner& owner) {
    Select(owner);
    rig.EnterSetup();
    PageSet& live = Engine::Get().page_set();
    return std::pair(live.pages, live.questions);
  };
  auto among_few = keep(few);
  auto among_many = keep(many);
  const auto evaluate = [](auto& kept) {
    PageSet& live = Engine::Get().page_set();
    std::tie(live.pages, live.questions) = std::move(kept);
    EvaluateFirstPage();
    kept = {std::move(live.pages), std::move(live.questions)};
  };
  bench::Report("condition_growth",
                bench::TimeRatio([&] { evaluate(among_many); }, [&] { evaluate(among_few); }),
                kConditionBound);
}

}  // namespace
}  // namespace vorq::engine

int main() { vorq::engine::Measure(); }
