#include "engine/forms/package_changes.h"

#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/forms/variable_table.h"
#include "engine/ifr/readers.h"
#include "engine/save.h"
#include "forms/adapter.h"
#include "forms_test.h"
#include "reference_board/adapter_forms/adapter_forms.h"

namespace vorq::engine {
namespace {

using namespace ifr;
using testing::ElementsAre;
using testing::IsEmpty;

class PackageChangesTest : public FormsTest {
 protected:
  // Pages 1 and 2 are the owner's forms 1 and 2, and page 3 another driver's. Page 2 is shown.
  PackageChangesTest() {
    Publish(Formset(kOtherFormset, Form(9)));
    EnterSetup();
    Engine::Get().current_page_number = 2;
    Engine::Get().default_parent_page = 3;
  }

  static Code Forms(const Code& second_form, const Code& more_forms = {}) {
    return StoredFormset(Form(1, Ref(2)) + Form(2, second_form) + more_forms);
  }

  test::FormOwner& owner_ = Publish(Forms(Numeric({.id = 1, .store = kStore, .prompt = 5}) +
                                          Numeric({2}) + NoSubmitIf(1, EqIdVal(1, 99))));
};

TEST_F(PackageChangesTest, ReplacedFormsKeepTheirNumbersAndTheirEdits) {
  Edit(1, 4);
  Edit(2, 6);
  const uint32_t variables = Engine::Get().variables().size();
  owner_.Replace(Forms(Text()));
  owner_.Replace(Forms(Numeric({2}) + Numeric({.id = 1, .store = kStore, .prompt = 7}) + Text()));
  EXPECT_THAT(screens.requests, IsEmpty());
  ProcessPackageNotifications(Engine::Get());

  EXPECT_THAT(screens.requests, ElementsAre("drop 1", "drop 2", "build 1", "build 2", "show 2"));
  EXPECT_EQ(Control(1).prompt_id, 7);
  EXPECT_THAT((std::array{Value(1), Value(2)}), ElementsAre(4, 6));
  EXPECT_EQ(Engine::Get().variables().size(), variables);
}

TEST_F(PackageChangesTest, GrownAndNewFormsAreAppendedAndLinksFollow) {
  owner_.Replace(Forms(Ref(3), Form(3)));
  ProcessPackageNotifications(Engine::Get());
  EXPECT_EQ(FormPages(Engine::Get())[2]->hii_handle, nullptr);
  EXPECT_EQ(Page(2).page_number, 4);
  EXPECT_EQ(Page(1).controls[0]->destination_page, 4);
  EXPECT_EQ(Page(2).parent_page, 1);
  EXPECT_EQ(Page(3).parent_page, 4);
  EXPECT_EQ(screens.requests.back(), "show 4");
}

TEST_F(PackageChangesTest, ARemovedPackageIsSkippedButItsRowsStayReadable) {
  Edit(1, 99);
  const ControlRef row = Page(2).controls[0];
  owner_.Withdraw();
  ProcessPackageNotifications(Engine::Get());
  EXPECT_FALSE(CheckNoSubmitIf(Engine::Get()));
  ResetRemovedPages(Engine::Get());
  EXPECT_THAT(screens.requests, ElementsAre("drop 1", "drop 2", "show 3"));

  ResetPageTables(Engine::Get());
  EXPECT_EQ(row->hii_handle, nullptr);
  EXPECT_EQ(GetIfrPromptId(row->question), 5);
}

TEST_F(PackageChangesTest, ADriverThatComesAndGoesAtOnceChangesNothing) {
  Publish(Formset(kStoreGuid, Form(7))).Withdraw();
  ProcessPackageNotifications(Engine::Get());
  EXPECT_EQ(FormPages(Engine::Get()).size(), 4U);
  EXPECT_THAT(screens.requests, IsEmpty());
}

TEST_F(PackageChangesTest, ALateDriverShowsItsNewestFormsAndItsStoredValues) {
  firmware.variables().Put(u"Stored", kStoreGuid, {3});
  const Code five = Default(EFI_IFR_TYPE_NUM_SIZE_8, uint8_t{5});
  Publish(Formset(kStoreGuid, Form(6)))
      .Replace(Formset(
          kStoreGuid,
          EfiVarStore(1, kStoreGuid, "Missing", 1) + EfiVarStore(2, kStoreGuid, "Stored", 1) +
              Form(7, Scoped(Numeric({11, 1, 0}), five) + Scoped(Numeric({12, 2, 0}), five))));
  ProcessPackageNotifications(Engine::Get());
  EXPECT_THAT(screens.requests, ElementsAre("build 4"));
  EXPECT_EQ(Page(7).parent_page, 3);
  EXPECT_THAT((std::array{Value(11), Value(12)}), ElementsAre(5, 3));
}

TEST_F(PackageChangesTest, AReconnectedDriverTakesItsVariableOverWithTheEdits) {
  Edit(1, 4);
  owner_.Withdraw();
  Publish(Forms(Numeric({1, kStore, 0})));
  ProcessPackageNotifications(Engine::Get());
  EXPECT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_SUCCESS);
  EXPECT_EQ(Value(1), 4U);
  EXPECT_EQ(firmware.variables().Data(u"Store", kStoreGuid)->front(), 4);
}

TEST_F(PackageChangesTest, TheBoardsAdapterReplacesItsFormsAndStaysOnTheScreen) {
  namespace question = forms::adapter::question;
  board::AdapterForms adapter;
  ASSERT_EQ(adapter.Start(), EFI_SUCCESS);
  ProcessPackageNotifications(Engine::Get());
  Engine::Get().current_page_number = Control(question::kVlanId).page_number;
  Edit(question::kVlanId, 42);

  EXPECT_EQ(RunControlCallback(Engine::Get(), Control(question::kToggleExpertSettings),
                               CallbackKind::Change),
            EFI_SUCCESS);
  ProcessPackageNotifications(Engine::Get());
  EXPECT_EQ(screens.requests.back(),
            "show " + std::to_string(Control(question::kVlanId).page_number));
  EXPECT_EQ(Value(question::kFrameSize), 1500U);
  EXPECT_EQ(Value(question::kVlanId), 42U);
}

}  // namespace
}  // namespace vorq::engine
