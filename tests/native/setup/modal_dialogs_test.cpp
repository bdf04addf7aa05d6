#include "screens/dialogs/modal_dialogs.h"

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/hii_strings.h"
#include "screens/session/session.h"
#include "strings/common.h"
#include "strings/post_screen.h"
#include "support/setup_fixture.h"

namespace vorq::screens {
namespace {

using testing::ElementsAre;

constexpr StringView kFirstRow = u"System Language | English";

class ModalDialogsTest : public testing::Test, protected test::SetupFixture {
 protected:
  ModalDialogsTest() { EnterSetup(); }

  void Ask(const char16_t* message, PostBoxType type, uint8_t& answer) {
    InLoop([=, &answer] { GuiShowPostMessageBox(u"Title", message, type, &answer); });
  }
};

TEST_F(ModalDialogsTest, AMessageBoxHasTheButtonsOfItsTypeAndAnswersForThem) {
  const struct {
    PostBoxType type;
    std::vector<String> texts;
    StringView button;  // Empty: Escape.
    uint8_t answer;
  } kCases[] = {
      {PostBoxType::Ok, {u"Title", u"Sure?", u"Ok"}, u"Ok", 0},
      {PostBoxType::OkCancel, {u"Title", u"Sure?", u"Ok", u"Cancel"}, u"Cancel", 1},
      {PostBoxType::YesNo, {u"Title", u"Sure?", u"Yes", u"No"}, u"Yes", 0},
      {PostBoxType::YesNo, {u"Title", u"Sure?", u"Yes", u"No"}, u"", 1},
  };
  for (const auto& [type, texts, button, expected] : kCases) {
    uint8_t answer = 0xFF;
    Ask(u"Sure?", type, answer);
    Press(SCAN_F10);
    EXPECT_EQ(Texts(), texts);
    button.empty() ? Press(SCAN_ESC) : Click(button);
    EXPECT_EQ(answer, expected);
    EXPECT_EQ(Focused(), kFirstRow);
  }
}

TEST_F(ModalDialogsTest, ABoxLeavesTheDialogUnderItOpenAndUnanswered) {
  uint8_t outer = 0xFF;
  uint8_t inner = 0xFF;
  Press(SCAN_F5);
  Ask(u"Outer", PostBoxType::YesNo, outer);
  Press(SCAN_RIGHT);
  Ask(u"Inner", PostBoxType::Ok, inner);
  Enter();
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(outer, 0xFF);
  EXPECT_TRUE(Session::Get().modal_dialog_active);
  Enter();  // Still on "No".
  EXPECT_EQ(outer, 1);
  EXPECT_TRUE(Shows(u"Load Optimized Defaults?"));
  Enter();
  EXPECT_EQ(Focused(), kFirstRow);
}

TEST_F(ModalDialogsTest, AMenuAnswersWithThePlaceInTheCallersArrayOrNotAtAll) {
  PostMenuItem items[4] = {};
  items[0].string_id = strings::kEnabled;
  items[1].string_id = PostMenuItem::kUnlistedStringId;
  items[2].string_id = strings::kBoxNo;
  items[2].state = PostMenuItemState::AbortKey;
  items[3].string_id = strings::kDisabled;
  uint16_t selection = 9;
  EFI_STATUS status = EFI_NOT_READY;
  const auto offer = [&](std::span<PostMenuItem> menu) {
    InLoop([&, menu] {
      status = GuiShowPostMenu(nullptr, strings::kBoxYes, kNoString, menu.data(), menu.size(),
                               &selection);
    });
  };
  offer(items);
  EXPECT_THAT(Texts(), ElementsAre(u"Yes", u"Enabled", u"Disabled", u"Ok", u"Cancel"));
  Click(u"Disabled");
  EXPECT_EQ(status, EFI_SUCCESS);
  EXPECT_EQ(items[1].state, PostMenuItemState::HotKey);

  offer(items);
  Press(SCAN_ESC);
  EXPECT_EQ(status, EFI_ABORTED);
  offer(items);
  Click(u"Cancel");
  EXPECT_EQ(status, EFI_UNSUPPORTED);
  // Ok takes the highlighted row, as Enter does.
  for (const auto& choose :
       {std::function([this] { Enter(); }), std::function([this] { Click(u"Ok"); })}) {
    offer(items);
    selection = 9;
    Press(SCAN_DOWN);
    choose();
    EXPECT_EQ(status, EFI_SUCCESS);
    EXPECT_EQ(selection, 3);
  }
  offer(std::span(items).subspan(1, 2));
  EXPECT_TRUE(Shows(u"No Valid File Available in the Selected File System"));
  EXPECT_EQ(status, EFI_UNSUPPORTED);
  EXPECT_EQ(selection, 3);
}

TEST_F(ModalDialogsTest, ProgressStopsAt99AndUsesUpNoStrings) {
  const StringId before = engine::NewStringAllLanguages(engine::kOwnPackage, u"");
  void* handle = nullptr;
  const auto request = [this](PostProgressRequest what, uint64_t percent, void** box) {
    EFI_STATUS status = EFI_NOT_READY;
    InLoop([&] {
      status = GuiShowPostProgressBox(what, u"Title", u"Wait", nullptr, percent, box, nullptr);
    });
    EXPECT_FALSE(Session::Get().modal_dialog_active);
    return status;
  };
  request(PostProgressRequest::Create, 0, &handle);
  EXPECT_EQ(request(PostProgressRequest::Update, 1, nullptr), EFI_UNSUPPORTED);
  EXPECT_THAT(Texts(), ElementsAre(u"Title", u"Wait"));

  const std::pair<uint64_t, String> kSteps[] = {{5, u"5%"},     {99, u"99%"},    {100, u"99%"},
                                                {100, u"99%."}, {300, u"99%.."}, {100, u"99%..."},
                                                {100, u"99%"}};
  for (const auto& [percent, text] : kSteps) {
    request(PostProgressRequest::Update, percent, &handle);
    EXPECT_EQ(Texts().back(), u"Progress: " + text);
  }
  request(PostProgressRequest::Close, 0, &handle);
  EXPECT_EQ(Focused(), kFirstRow);
  EXPECT_EQ(engine::NewStringAllLanguages(engine::kOwnPackage, u""), before + 1);
}

TEST_F(ModalDialogsTest, TextEntryFillsTheBufferUnlessItIsCancelled) {
  constexpr size_t kMaxLength = 6;
  std::vector<char16_t> buffer(kMaxLength + 1);
  CopyToField(buffer, u"name");
  const auto open = [&] {
    InLoop([&] { RunTextEntryDialog(Session::Get(), nullptr, 0, 0, buffer.data(), kMaxLength); });
  };
  open();
  Type(u"X");
  Click(u"Cancel");
  EXPECT_EQ(FieldText(buffer), u"name");
  open();
  Type(u"123\r");
  EXPECT_EQ(FieldText(buffer), u"name12");
  open();
  Type(u"\b\b\b");
  Click(u"Ok");
  EXPECT_EQ(FieldText(buffer), u"nam");
  EXPECT_EQ(Focused(), kFirstRow);
}

}  // namespace
}  // namespace vorq::screens
