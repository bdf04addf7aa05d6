#include "base/format.h"
#include "contracts/setup_variable.h"
#include "engine/forms/conditions.h"
#include "engine/forms/hii_packages.h"
#include "engine/forms/package_changes.h"
#include "engine/forms/variable_table.h"
#include "engine/save.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "fake/handles.h"
#include "fake/hii.h"
#include "forms_test.h"
#include "uefi/pool.h"

namespace vorq::engine {
namespace {

using namespace ifr;
using testing::ElementsAre;

class PageSetTest : public FormsTest {
 protected:
  static VariableTable& Variables() { return Engine::Get().variables(); }
  static std::span<const PageRef> Pages() { return FormPages(Engine::Get()); }
  static VariableRecord& VariableOf(uint16_t id) { return Variables()[Control(id).variable_index]; }

  Bytes DynamicPageCount() {
    return *firmware.variables().Data(u"DynamicPageCount",
                                      "B63BF800-F267-4F55-9217-E97FB3B69846"_guid);
  }
};

TEST_F(PageSetTest, ListsSetupFormsetsUnderTheDefaultParentAndHidesHealthForms) {
  Publish(Formset(kFormset, Form(1, Ref(2)) + Form(2)));
  Publish(Formset(kOtherFormset, Form(3), /*first_class=*/kStoreGuid));
  Publish(Formset(EFI_HII_DRIVER_HEALTH_FORMSET_GUID, Form(4), EFI_HII_DRIVER_HEALTH_FORMSET_GUID));
  Start();
  Engine::Get().default_parent_page = 9;
  EnterSetup();

  ASSERT_EQ(Pages().size(), 4U);
  EXPECT_EQ(Page(1).flags, kPageHidden | kPageUnderDefaultParent);
  EXPECT_EQ(Page(1).parent_page, 9);
  EXPECT_EQ(Page(1).title_id, kFormsetTitle);
  EXPECT_EQ(Page(1).controls[0]->destination_page, Page(2).page_number);
  EXPECT_EQ(Page(2).parent_page, Page(1).page_number);
  EXPECT_EQ(Page(2).title_id, kFormTitle);
  EXPECT_EQ(Page(4).flags, kPageHidden);
  EXPECT_THAT(DynamicPageCount(), ElementsAre(1, 0, 0, 0, 0, 0, 0, 0));

  ResetPageTables(Engine::Get());
  EXPECT_EQ(Pages().size(), 1U);
  EXPECT_EQ(Variables().size(), test::kBuiltInVariableCount);
  EXPECT_EQ(firmware.hii().notifications(), 0U);
}

TEST_F(PageSetTest, UnderSendFormOnlyTheFormsetAskedForIsATopLevelPage) {
  EFI_HII_HANDLE first = Publish(Formset(kFormset, Form(1))).handle();
  EFI_HII_HANDLE second = Publish(Formset(kOtherFormset, Form(2))).handle();
  Publish(Formset(kStoreGuid, Form(3)));
  Start();
  Values::Get().send_form = {{first, second}, kOtherFormset};
  EnterSetup();
  ASSERT_EQ(Pages().size(), 3U);
  EXPECT_EQ(Page(1).flags, kPageHidden);
  EXPECT_EQ(Page(2).flags, 0U);
}

TEST_F(PageSetTest, QuestionsWithoutAVarstoreKeepValuesOfTheirOwnThatAreNeverStored) {
  firmware.variables().Put(u"Setup", test::kBuiltInVariableGuid, {1, 2});
  EnterForm(Scoped(Numeric({1, 0, 0xFFFF}), Default(EFI_IFR_TYPE_NUM_SIZE_8, uint8_t{5})) +
            Numeric({2, 0, 0}) + Numeric({3, /*store=*/77, 0}));
  EXPECT_EQ(Value(1), 5U);
  EXPECT_EQ(Value(3), 0U);
  Edit(2, 8);
  Edit(3, 9);
  EXPECT_THAT((std::array{Value(1), Value(2), Value(3)}), ElementsAre(5, 8, 9));

  const std::vector<fake::Variable> before = firmware.variables().all();
  EXPECT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_SUCCESS);
  EXPECT_EQ(firmware.variables().all(), before);
}

TEST_F(PageSetTest, EachNameOfANameValueStoreIsAVariable) {
  EnterForm(NameValueStore(2, kStoreGuid) + Checkbox({1, kStore, 4}) + Numeric({2, 2, 2}, 1) +
                StringQuestion({3, 2, 3}, 5) + Numeric({4, 2, 2}, 1),
            {u"Formset", u"Speed", u"Label"});
  EXPECT_EQ(NameOf(VariableOf(1)), u"Store");
  EXPECT_EQ(+VariableOf(1).flags, kVariableEfiStore);
  EXPECT_EQ(NameOf(VariableOf(2)), u"Speed");
  EXPECT_EQ(NameOf(VariableOf(3)), u"Label");
  EXPECT_EQ(+VariableOf(3).size, 10);
  EXPECT_EQ(Control(3).var_offset, 0);
  EXPECT_EQ(Control(4).variable_index, Control(2).variable_index);
}

TEST_F(PageSetTest, AWriteThatIsRefusedFailsTheSaveOfAnEditEvenWhenTheOwnerEchoesIt) {
  test::FormOwner& owner =
      Publish(StoredFormset(Form(1, NameValueStore(2, kStoreGuid) + Numeric({1, 2, 2}, 1) +
                                        Numeric({2, 2, 3}, 1))),
              {u"Formset", u"Speed", u"Delay"});
  owner.named_values = {{u"Speed", 1}, {u"Delay", 4}};
  owner.writable = false;
  EnterSetup();
  ASSERT_EQ(Value(1), 1u);
  EXPECT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_SUCCESS) << "nothing was edited";
  EXPECT_EQ(SubmitPageTree(Engine::Get(), Page(1).page_number), EFI_SUCCESS);

  Edit(1, 3);
  EXPECT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_PROTOCOL_ERROR);
  EXPECT_EQ(owner.named_values[u"Speed"], 3u);
  EXPECT_EQ(SubmitPageTree(Engine::Get(), Page(1).page_number), EFI_PROTOCOL_ERROR);
  owner.writable = true;
  EXPECT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_SUCCESS);
  owner.writable = false;
  EXPECT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_SUCCESS) << "what was stored is no edit";
}

TEST_F(PageSetTest, AVarstoreTakesOverTheDatabasesRecordButNotItsProtection) {
  SetupDatabase database = test::MakeBareDatabase();
  database.variables[11].flags = kVariableNeverWritten | kVariableCacheOnly;
  Start(database);
  EnterForm(VarStore(2, test::kBuiltInVariableGuid, "Var11", 2) + Checkbox({1, 2, 0}));
  EXPECT_EQ(Control(1).variable_index, 11U);
  EXPECT_EQ(+VariableOf(1).flags, kVariableNeverWritten | kVariableCacheOnly);
}

TEST_F(PageSetTest, TheThreeHundredthVariableIsReportedAndStillUsable) {
  // "Store" and the formset's own "Setup" come on top.
  constexpr uint16_t kStores = 300 - test::kBuiltInVariableCount - 2;
  Code stores;
  for (uint16_t i = 0; i < kStores; ++i) {
    stores += EfiVarStore(2 + i, kStoreGuid, Narrow(Format(u"Store%d", i)), 1);
  }
  EnterForm(stores + Checkbox({1, kStores + 1, 0}));
  EXPECT_THAT(boxes.shown,
              ElementsAre(u" Unrecoverable Error: Reached RVX Maximum supported variables"));
  EXPECT_EQ(Edit(1, 1), EFI_SUCCESS);

  // Other drivers walk the table by its offsets.
  const OffsetTable* table = Variables().offset_table();
  ASSERT_EQ(+table->count, 300U);
  const ByteView offsets = ViewOf(table + 1, table->count * sizeof(uint32_t));
  const auto* start = reinterpret_cast<const uint8_t*>(table);
  EXPECT_EQ(start + ToElements<uint32_t>(offsets).back(), BytesOf(Variables()[299]).data());
}

TEST_F(PageSetTest, APageOfTooManyControlsIsReportedAndStillShown) {
  Code texts;
  for (size_t i = 1; i < 0xFFFE; ++i) texts += Text();
  EnterForm(texts + Checkbox({1, kStore, 0}));
  EXPECT_THAT(boxes.shown,
              ElementsAre(u" Unrecoverable Error: Reached RVX Maximum supported Controls"));
  EXPECT_EQ(Page(1).controls.size(), 0xFFFEU);
  EXPECT_EQ(Edit(1, 1), EFI_SUCCESS);
}

TEST_F(PageSetTest, LinksFindFormsOfOtherFormsetsAndDrivers) {
  const auto far_ref = [](uint16_t id, uint16_t form, const EFI_GUID& formset, auto... path) {
    return QuestionOp(EFI_IFR_REF_OP, {id}, form, uint16_t{20}, formset, path...);
  };
  const auto value_ref = [](uint16_t id, EFI_HII_REF target) {
    return Scoped(QuestionOp(EFI_IFR_REF_OP, {.id = id, .prompt = 1}),
                  Default(EFI_IFR_TYPE_REF, target));
  };
  EFI_DEVICE_PATH_TO_TEXT_PROTOCOL converter{.ConvertDevicePathToText = [](auto* path, bool, bool) {
    return (*uefi::CopyToPool(FormatDevicePathText(uefi::DevicePath::Copy(path)))).release();
  }};
  firmware.handles().Install(converter);
  test::FormOwner& other = Publish(Formset(kOtherFormset, Form(5) + Form(6, Checkbox({20}))));
  EnterForm(far_ref(1, 6, kOtherFormset) + far_ref(2, 6, kOtherFormset, uint16_t{0}) +
                far_ref(3, 0, EFI_GUID{}, uint16_t{2}) + far_ref(4, 6, kOtherFormset, uint16_t{3}) +
                value_ref(5, {20, 6, kOtherFormset, 0}) + value_ref(6, {21, 6, kOtherFormset, 0}),
            {u"Formset", GetDevicePathText(other.handle()).value(), u"Pci(0x99,0x9)"});

  std::vector<std::pair<int, int>> targets;
  for (const ControlRef& link : Page(1).controls) {
    targets.emplace_back(Pages()[*link->destination_page]->form_id, link->ref_question_id);
  }
  using Target = std::pair<int, int>;
  EXPECT_THAT(targets, ElementsAre(Target(6, 20), Target(6, 20), Target(5, 20), Target(1, 20),
                                   Target(6, 20), Target(1, 0)));
  EXPECT_EQ(Page(6).parent_page, Page(1).page_number);
}

// Pages 1 and 2 belong to another formset; 3 and 4 are the platform's menu and start forms.
class DatabasePagesTest : public PageSetTest {
 protected:
  void StartWithDatabase(uint32_t other_length) {
    SetupDatabase database = test::MakeBareDatabase();
    const PageIdRecord other{kOtherFormset};
    const PageIdRecord setup{kSetupFormsetGuid};
    database.formsets = {{}, {other, other_length}, {setup, FormsPackage(setup_).size()}};
    const auto link = [](PageNumber page) {
      return DatabaseControl{{.type = ControlType::Ref, .destination_page = page}};
    };
    const uint64_t question = FormsPackage(setup_).size() - 6 - Checkbox({}).bytes.size();
    const DatabaseControl checkbox{
        {.type = ControlType::Checkbox, .flags = checkbox_flags_, .question_id = 7}, question, -4};
    database.pages = {{},
                      {{.formset = other, .form_id = 1}},
                      {{.formset = other, .form_id = 2, .parent_page = 1}},
                      {{.formset = setup, .form_id = kMenuFormId}, {link(4), link(2)}},
                      {{.formset = setup, .form_id = kStartFormId, .parent_page = 3}, {checkbox}}};
    Start(database);
    ASSERT_EQ(BuildDynamicPages(Engine::Get()), EFI_SUCCESS);
  }

  uint32_t checkbox_flags_ = kControlVisible;
  const Code setup_ =
      Formset(kSetupFormsetGuid,
              Form(kMenuFormId) + Form(kStartFormId, GrayOutIf(True(), Checkbox({7, 0, 33}))));
};

TEST_F(DatabasePagesTest, AreBoundToTheirFormsetAndLeftWithoutAHandleWhenItIsAbsent) {
  EFI_HII_HANDLE handle = Publish(setup_).handle();
  StartWithDatabase(0);
  ASSERT_EQ(Pages().size(), 5U);
  EXPECT_EQ(Pages()[1]->hii_handle, nullptr);
  EXPECT_EQ(Control(7).hii_handle, handle);
  EXPECT_EQ(Control(7).variable_index, kVarIndexSetup);
  EXPECT_EQ(Control(7).var_offset, 33);
  EXPECT_EQ(EvaluateControlCondition(Engine::Get(), Control(7)), ConditionResult::GrayOut);
  EXPECT_EQ(+Variables()[kVarIndexSetup].hii_handle, handle);
  EXPECT_EQ(Pages()[kRootPage]->controls.back()->destination_page, 4);
  EXPECT_EQ(DynamicPageCount()[0], 0);

  ApplyHiddenForms();
  EXPECT_EQ(Page(kStartFormId).parent_page, kRootPage);
  EXPECT_TRUE(Page(kMenuFormId).Has(kPageHidden));
}

TEST_F(DatabasePagesTest, OfAChangedFormsetAreParsedInsteadAndTheLaterOnesRenumbered) {
  Publish(setup_);
  Publish(Formset(kOtherFormset, Form(1) + Form(3) + Form(2, Checkbox({8}))));
  StartWithDatabase(/*other_length=*/1);
  ASSERT_EQ(Pages().size(), 6U);
  for (size_t i = 0; i < Pages().size(); ++i) EXPECT_EQ(Pages()[i]->page_number, i);
  EXPECT_EQ(Page(1).flags, 0U);
  EXPECT_EQ(Page(kStartFormId).parent_page, Page(kMenuFormId).page_number);
  EXPECT_EQ(Page(kMenuFormId).controls[0]->destination_page, Control(7).page_number);
  EXPECT_EQ(Page(kMenuFormId).controls[1]->destination_page, Control(8).page_number);
}

TEST_F(DatabasePagesTest, KeepTheirAccessWhenTheFormsetIsParsedInstead) {
  constexpr auto kHidden = static_cast<uint32_t>(ControlAccess::Hidden) << kControlAccessShift;
  checkbox_flags_ = kControlVisible | kHidden;
  post.user_access = true;
  test::FormOwner& owner = Publish(setup_);
  StartWithDatabase(0);
  ASSERT_EQ(EvaluateControlCondition(Engine::Get(), Control(7)), ConditionResult::Suppress);

  owner.Replace(Formset(kSetupFormsetGuid,
                        Form(kMenuFormId) + Form(kStartFormId, Text() + Checkbox({7, 0, 33}))));
  ProcessPackageNotifications(Engine::Get());
  EXPECT_EQ(Control(7).access(), ControlAccess::Hidden);
  EXPECT_EQ(EvaluateControlCondition(Engine::Get(), Control(7)), ConditionResult::Suppress);
}

}  // namespace
}  // namespace vorq::engine
