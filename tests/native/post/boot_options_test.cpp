#include "contracts/setup_services.h"
#include "engine/forms/options.h"
#include "engine/forms/page_set.h"
#include "engine/hii_strings.h"
#include "engine/languages.h"
#include "engine/save.h"
#include "engine/values.h"
#include "fake/hii.h"
#include "forms/setup.h"
#include "post/boot/boot_menu.h"
#include "post/boot/option_rows.h"
#include "support/boot_fixture.h"

namespace vorq::post {
namespace {

constexpr uint16_t kDisabled = 0xFFFF;

class BootOptionsTest : public BootTest {
 protected:
  void LoadOptions(std::initializer_list<uint16_t> numbers) {
    for (const uint16_t number : numbers) AddOption(number);
    Load();
  }
  void Choose(size_t position, uint16_t number) {
    ASSERT_EQ(Cache().SetVariableNumber(engine::kVarIndexBootOrder, 2 * position, 2, number),
              EFI_SUCCESS);
  }
  void Delete(uint16_t number) {
    firmware_.keyboard().TypeWhenIdle(u"\r");
    ASSERT_EQ(DeleteBootOption(post_, number), EFI_SUCCESS);
  }
};

TEST_F(BootOptionsTest, OnlyWellFormedOptionsOfTheGlobalVendorAreLoaded) {
  const Bytes good = SerializeLoadOption(AddOption(1));
  constexpr size_t kPathOffset = 6 + sizeof(u"Boot0001");
  const auto with = [&good](size_t offset, uint16_t value) {
    Bytes damaged = good;
    WriteAt(damaged, offset, value);
    return damaged;
  };
  PutBytes({u"Boot0002"}, ByteView(good).first(12));   // The description does not end.
  PutBytes({u"Boot0003"}, with(4, 0x7000));            // The path list is too long.
  PutBytes({u"Boot0004"}, with(kPathOffset + 2, 0));   // A node has no length.
  PutBytes({u"Boot0005"}, with(kPathOffset + 2, 99));  // A node leaves the list.
  PutBytes({u"Boot0001", kBootFlowGuid}, good);
  for (const char16_t* name : {u"boot0001", u"BOOT000a", u"Boot00010", u"BootFFFF", u"BootFFFE"}) {
    PutBytes({name}, good);
  }
  PutBytes({u"Driver0007"}, good);
  PutBytes(kBootOrder, Bytes{0xA, 0, 3, 0, 0xA, 0, 1});
  Load();
  EXPECT_THAT(Words(kBootOrder), ElementsAre(0xA, 1, 0xFFFF, 0xFFFE));
  EXPECT_THAT(Words(kDriverOrder), ElementsAre(7));
  EXPECT_EQ(BootOptions::Get().boot.placeholder, 0xFFFD);
  EXPECT_EQ(*Cache().GetVariableNumber(engine::kVarIndexBootMenuEntryCount, 0, 2), 4);
}

TEST_F(BootOptionsTest, ASavedOrderDisablesWhatItLacksAndIsAnnouncedOnce) {
  LoadOptions({1, 2, 3});
  const OptionOrder edited = {2, kDisabled, 1};
  engine::Values::Get().cache.SetWholeVariable(engine::kVarIndexBootOrder, ElementBytes(edited),
                                               engine::ChangeNote::Noted);
  for (int save = 0; save < 2; ++save) {
    std::ignore = engine::SaveChangesNoPrompt(engine::Engine::Get());
    EXPECT_THAT(Words(kBootOrder), ElementsAre(2, 3, 1));
    EXPECT_EQ(Words({u"Boot0003"}).front(), 0);
    EXPECT_EQ(firmware_.handles().TimesSignalled(kBootOrderChangedSignal), 1);
  }
}

TEST_F(BootOptionsTest, ADeletionIsFinalOnlyOnceItIsSaved) {
  LoadOptions({1, 2, 3});
  Delete(2);
  EXPECT_THAT(CachedBootOrder(Cache()), ElementsAre(1, 3));
  engine::LoadPreviousValues(engine::Engine::Get());
  EXPECT_EQ(GetBootMenuEntryName(post_, 1), u"Boot0002");

  Choose(0, kDisabled);
  Delete(1);
  EXPECT_THAT(CachedBootOrder(Cache()), ElementsAre(2, 3));
  EXPECT_TRUE(Exists({u"Boot0001"}));
  std::ignore = engine::SaveChangesNoPrompt(engine::Engine::Get());
  Load();
  EXPECT_THAT(Words(kBootOrder), ElementsAre(2, 3));
}

TEST_F(BootOptionsTest, AnOptionDeletedInASessionThatSavedNothingStillBoots) {
  AddOption(1);
  AddOption(2);
  firmware_.keyboard().Press(SCAN_DELETE);
  sessions_before_power_off_ = 1;
  in_setup_ = [this] { Delete(1); };
  RunMain();
  EXPECT_THAT(started_, ElementsAre(1, 2));
}

TEST_F(BootOptionsTest, MenuEntriesFollowTheListOrTheEditedOrder) {
  LoadOptions({1, 2, 3});
  Choose(0, kDisabled);
  EXPECT_EQ(GetBootMenuEntryName(post_, 0), u"Boot0001");
  EXPECT_EQ(GetBootMenuEntryName(post_, 2, MenuOrder::BootOrder), u"Boot0001");
  EXPECT_EQ(GetBootMenuEntryName(post_, 3), std::nullopt);
  EXPECT_FALSE(IsBootMenuEntryDisabled(post_, 0));
  EXPECT_TRUE(IsBootMenuEntryDisabled(post_, 0, MenuOrder::List, DisabledTest::NotInOrder));
  EXPECT_EQ(BootBootMenuEntry(post_, 3), EFI_OUT_OF_RESOURCES);
}

TEST_F(BootOptionsTest, ThePopupBootsItsChoiceFirstAndOtherwiseTheBootOrder) {
  AddOption(0, 0);
  PutWords(kBootOrder, {3, 1, 2});
  LoadOptions({1, 2, 3});
  post_.selected_boot_menu_entry = 2;
  MarkBbsPopupAndBoot(post_);
  EXPECT_THAT(std::exchange(started_, {}), ElementsAre(2, 1, 3));
  EXPECT_THAT(Words({u"BbsPopupCalled", kBootMarkerGuid}), ElementsAre(0x55AA, 0x55AA));

  post_.selected_boot_menu_entry = std::nullopt;
  BootBbsMenuSelection(post_);
  EXPECT_THAT(started_, ElementsAre(3, 1, 2));
}

class OptionRowsTest : public BootOptionsTest {
 protected:
  using Row = std::pair<String, uint64_t>;

  OptionRowsTest() {
    const char codes[] = "en-US;de-DE";
    Put(engine::kPlatformLangCodes, codes);
    EFI_HII_DATABASE_PROTOCOL* database = firmware_.handles().Find<EFI_HII_DATABASE_PROTOCOL>();
    EFI_HII_HANDLE handle = nullptr;
    database->NewPackageList(
        database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(forms::setup::kPackageList),
        nullptr, &handle);
    LoadOptions({4, 7});
    engine::BuildDynamicPages(engine::Engine::Get());
  }

  static engine::ControlRecord QuestionOf(engine::VariableIndex variable) {
    for (const engine::PageRef& page : engine::FormPages(engine::Engine::Get())) {
      for (const engine::ControlRef& control : page->controls) {
        if (control->variable_index == variable && control->type == ControlType::OneOf) {
          return *control;
        }
      }
    }
    throw std::runtime_error("the board has no such question");
  }
  static std::vector<Row> RowsOf(const engine::ControlRecord& control) {
    std::vector<Row> rows;
    for (const engine::ControlOption& option :
         engine::GetControlOptions(engine::Engine::Get(), control).options) {
      rows.emplace_back(engine::GetHiiString(control.hii_handle, option.string_id).value_or(u"?"),
                        option.value);
    }
    return rows;
  }
};

TEST_F(OptionRowsTest, TheOrderQuestionOffersEachOptionUnderALastingString) {
  engine::ControlRecord before = QuestionOf(engine::kVarIndexBootOrder);
  engine::ControlRecord after = before;
  FillBootOrderOptions(post_, before, 1);
  post_.boot_options().boot.Find(7)->description = u"Renamed";
  FillBootOrderOptions(post_, after, 1);
  const std::vector<Row> rows = {{u"Boot0004", 4}, {u"Renamed", 7}, {u"Disabled", kDisabled}};
  EXPECT_EQ(RowsOf(after), rows);
  EXPECT_EQ(RowsOf(before), rows);
}

TEST_F(OptionRowsTest, WithoutASelectedLegacyOptionTheGroupIsEmpty) {
  engine::ControlRecord control = QuestionOf(engine::kVarIndexLegacyDevOrder);
  FillLegacyGroupOptions(post_, control, 0);
  EXPECT_THAT(RowsOf(control), ElementsAre(Row{u"Disabled", kDisabled}));
}

TEST_F(OptionRowsTest, TheLanguageQuestionKeepsItsPromptInTheDriversPackage) {
  engine::ControlRecord control = QuestionOf(engine::kVarIndexLanguage);
  const auto prompt = engine::GetHiiString(control.hii_handle, control.prompt_id);
  FillLanguageOptions(post_, control);
  EXPECT_EQ(control.hii_handle, engine::Engine::Get().hii().own_handle);
  EXPECT_EQ(engine::GetHiiString(control.hii_handle, control.prompt_id), prompt);
  EXPECT_THAT(RowsOf(control), ElementsAre(Row{u"English", 0}, Row{u"Deutsch", 1}));
}

}  // namespace
}  // namespace vorq::post
