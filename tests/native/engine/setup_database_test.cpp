#include "engine/forms/setup_database.h"

#include "engine/forms/formset_parser.h"
#include "engine/forms/variable_table.h"
#include "fake/hii.h"
#include "fake/volume.h"
#include "forms/setup.h"
#include "forms_test.h"

namespace vorq::engine {
namespace {

using SetupDatabaseTest = FormsTest;

ByteView BoardBlob() { return ByteView(forms::setup::kDatabase).subspan(sizeof(EFI_GUID)); }

TEST_F(SetupDatabaseTest, IsTheFreeformSectionWithItsGuid) {
  firmware.volume().AddFreeformSection(fake::kImageFile, kStoreGuid, Bytes{1});
  EXPECT_EQ(FindSetupDataBlob(firmware.image_handle()).Status(), EFI_NOT_FOUND);
  firmware.volume().AddFreeformSection(fake::kImageFile, kSetupDatabaseGuid, Bytes{2});
  EXPECT_EQ(*FindSetupDataBlob(firmware.image_handle()), Bytes{2});
}

TEST_F(SetupDatabaseTest, IsRefusedWhenItIsCutShort) {
  for (size_t size = 0; size < BoardBlob().size() / 2; size += 509) {
    EXPECT_EQ(IndexSetupDataBlob(BoardBlob().first(size)).Status(), EFI_VOLUME_CORRUPTED);
  }
}

// The form compiler and the parser were written apart, so each checks the other.
TEST_F(SetupDatabaseTest, TheBoardsPagesAreWhatTheParserMakesOfItsForms) {
  firmware.hii().Add(forms::setup::kPackageList);
  const auto describe = [&](const SetupDatabase& database) {
    Start(database);
    BuildDynamicPages(Engine::Get());
    std::vector<std::vector<size_t>> rows;
    for (const PageRef& page : FormPages(Engine::Get())) {
      if (page->hii_handle == nullptr) continue;
      for (const ControlRef& c : page->controls) {
        const auto offset = [&](Opcode opcode) { return Opcode(opcode).BytesUpTo({}).size(); };
        const bool stored = c->question.As<EFI_IFR_QUESTION>().VarStoreId != 0;
        rows.push_back({page->form_id, static_cast<size_t>(c->type), c->question_id, c->prompt_id,
                        c->identity.first, c->flags & ~kControlAccessMask, offset(c->question),
                        offset(c->condition), stored ? c->var_offset : 0U,
                        LoadUnsigned(c->standard_default)});
      }
    }
    return rows;
  };
  SetupDatabase database = *IndexSetupDataBlob(BoardBlob());
  const auto precompiled = describe(database);
  database.pages.clear();
  const auto parsed = describe(database);

  ASSERT_GT(precompiled.size(), 100U);
  ASSERT_EQ(precompiled.size(), parsed.size());
  for (size_t row = 0; row < parsed.size(); ++row) EXPECT_EQ(precompiled[row], parsed[row]);
}

// Whether or not the board's formset changed since its database was made, a page number past the
// database's table leads to the root page wherever it was copied: into the root's links and
// spacers, and the root's own parent.
TEST_F(SetupDatabaseTest, LeavesNoLinkOrParentThatLeadsToNoPage) {
  firmware.hii().Add(forms::setup::kPackageList);
  for (const bool outdated : {false, true}) {
    SetupDatabase database = *IndexSetupDataBlob(BoardBlob());
    if (outdated) ++*database.formsets.back().package_length;
    DatabasePage& root = database.pages.front();
    const auto past_the_table = static_cast<PageNumber>(database.pages.size());
    root.controls.front().record.destination_page = past_the_table;
    root.record.parent_page = past_the_table;
    Start(database);
    ASSERT_EQ(BuildDynamicPages(Engine::Get()), EFI_SUCCESS);
    ASSERT_EQ(FormPages(Engine::Get()).size(), past_the_table);
    for (const PageRef& page : FormPages(Engine::Get())) {
      EXPECT_LT(page->parent_page, past_the_table) << outdated << " " << page->page_number;
      for (const ControlRef& control : page->controls) {
        EXPECT_LT(control->destination_page.value_or(kRootPage), past_the_table)
            << outdated << " " << page->page_number;
      }
    }
  }
}

}  // namespace
}  // namespace vorq::engine
