#include "base/format.h"
#include "fake/hii.h"
#include "post/post.h"
#include "post/text/tui_action.h"
#include "post/text/tui_list_box.h"
#include "post/text/tui_popup_edit.h"
#include "post/text/tui_static_text.h"
#include "screen_fixture.h"
#include "strings/post_screen.h"
#include "uefi/abi/console.h"
#include "uefi/event.h"

namespace vorq::post {
namespace {

using testing::HasSubstr;

constexpr uint8_t kUnanswered = 0xEE;
constexpr TextAttribute kWhiteOnRed = EFI_WHITE | EFI_BACKGROUND_RED;
constexpr TextAttribute kGreyOnBlue = EFI_LIGHTGRAY | EFI_BACKGROUND_BLUE;
constexpr uint16_t kLabels[] = {strings::kBoxYes, strings::kBoxNo, strings::kBoxCancel};

class BoxTest : public ScreenTest {
 protected:
  static TextScreen& screen() { return Post::Get().text_screen(); }

  BoxTest() {
    StartDriver();
    Post::Get().status = PostStatus::PostDone;
    manager_->DisplayPostMessage(u"underneath");
  }

  void Open(std::function<EFI_STATUS()> box) {
    firmware_.runner().Start([this, box] { status_ = box(); });
  }
  bool IsOpen() { return firmware_.runner().running(); }

  // Arrows stand for the cursor keys, and ⎋ for Escape.
  void Type(StringView keys) {
    const std::map<char16_t, uint16_t> scans = {{u'←', SCAN_LEFT}, {u'→', SCAN_RIGHT},
                                                {u'↑', SCAN_UP},   {u'↓', SCAN_DOWN},
                                                {u'⎋', SCAN_ESC},  {u'⇱', SCAN_HOME}};
    for (const char16_t key : keys) {
      ASSERT_TRUE(IsOpen());
      keyboard().Press(scans.contains(key) ? fake::ScanKey(scans.at(key)) : fake::CharKey(key));
    }
  }

  // The rows that show a frame, without their indentation.
  std::string Box() {
    std::string box = "\n";
    for (size_t row = 1; row < console().rows(); ++row) {
      const std::string text = console().Row(row);
      if (!text.empty()) box += text.substr(text.find_first_not_of(' ')) + '\n';
    }
    return box;
  }

  // String 1 is never listed, 2 is "Title", 3 a legend, and 4 onwards "item 0", "item 1" ...
  static constexpr uint16_t kTitle = 2;
  static constexpr uint16_t kLegend = 3;
  static constexpr uint16_t ItemId(int number) { return 4 + number; }
  EFI_HII_HANDLE AddStrings() {
    std::vector<String> texts = {u"English", u"Title", u"Esc: leave"};
    for (int i = 0; i < 30; ++i) texts.push_back(Format(u"item %d", i));
    return firmware_.hii().Add(fake::PackageList("6B0D5D0E-8E0B-4C57-9D43-1A5E0C7F3B21"_guid,
                                                 {fake::StringPackage("en-US", texts)}));
  }

  EFI_HII_HANDLE strings_ = AddStrings();
  EFI_STATUS status_ = EFI_NOT_STARTED;
  uint8_t answer_ = kUnanswered;
};

class MessageBoxTest : public BoxTest {
 protected:
  void OpenEx(PostBoxType type, std::span<const PostKeyResult> keys = {}, uint32_t options = 0,
              const char16_t* message = u"message") {
    answer_ = kUnanswered;
    Open([=, this] {
      return manager_->ShowPostMessageBoxEx(u"Title", message, nullptr, options, type, kLabels, 3,
                                            keys.data(), keys.size(), &answer_, &key_);
    });
  }

  PostKeyResult key_ = {};
};

TEST_F(MessageBoxTest, Answers) {
  const struct {
    uint8_t type;
    StringView keys;
    uint8_t answer;
  } cases[] = {{3, u"\r", 0},  {3, u"→\r", 1}, {3, u"→→←x\r", 0}, {2, u"⎋", 1},
               {1, u"→\r", 0}, {1, u"⎋", 1},   {7, u"→\r", 1},    {0, u"\r⎋", 1}};
  for (const auto& [type, keys, answer] : cases) {
    Open([&] { return manager_->ShowPostMessageBox(u"T", u"m", PostBoxType{type}, &answer_); });
    Type(keys);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(std::exchange(answer_, kUnanswered), answer) << int{type};
  }
  OpenEx(PostBoxType::CustomButtons);
  Type(u"←→→→\r");
  EXPECT_EQ(answer_, 2);
}

TEST_F(MessageBoxTest, Layout) {
  OpenEx(PostBoxType::OkCancel, {}, 0x1005, u"Replace the settings?\r\nNo way back.");
  EXPECT_EQ(Box(), R"(
┌──────── Title ────────┐
│                       │
│ Replace the settings? │
│     No way back.      │
│                       │
├───────────────────────┤
│     Ok      Cancel    │
└───────────────────────┘
)");
  EXPECT_EQ(console().Find(u"┌"), (fake::CellPosition{37, 11}));
  EXPECT_EQ(AttributeOf(u"Cancel"), kWhiteOnRed);
  EXPECT_EQ(AttributeOf(u"Ok"), kWhiteOnBlack);
  EXPECT_FALSE(console().Shows(u"underneath"));

  console().written.clear();
  firmware_.runner().RunFor(fake::kSecond);
  EXPECT_EQ(console().written, u"");
}

TEST_F(MessageBoxTest, ButtonsStayInsideATinyAndAHugeBox) {
  OpenEx(PostBoxType::OkCancel, {}, 0, u"?");
  EXPECT_THAT(Box(), HasSubstr("│Ok Cancel│"));
  Type(u"\r");
  const String novel(4000, u'w');
  OpenEx(PostBoxType::YesNo, {}, 0, novel.c_str());
  EXPECT_EQ(console().Find(u"┌"), (fake::CellPosition{27, 0}));
  EXPECT_EQ(console().Find(u"Yes")->row, 28U);
}

TEST_F(MessageBoxTest, OnlyAKeyOfTheListEndsTheBoxAndLeavesNoAnswer) {
  const PostKeyResult keys[] = {{SCAN_UP, 0, 0}};
  OpenEx(PostBoxType::NoButtons, keys);
  firmware_.runner().RunFor(fake::kSecond);
  Type(u"x↑");
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(key_.scan_code, SCAN_UP);
  EXPECT_EQ(answer_, kUnanswered);

  OpenEx(PostBoxType::NoButtons);
  firmware_.runner().RunFor(fake::kSecond);
  Type(u"x");
  EXPECT_FALSE(IsOpen());
}

TEST_F(MessageBoxTest, BadLabelsAreRefused) {
  const auto show = [this](const uint16_t* labels, uint16_t count) {
    return manager_->ShowPostMessageBoxEx(u"T", u"m", nullptr, 0, PostBoxType::CustomButtons,
                                          labels, count, nullptr, 0, nullptr, nullptr);
  };
  EXPECT_EQ(show(kLabels, 0), EFI_INVALID_PARAMETER);
  EXPECT_EQ(show(nullptr, 1), EFI_INVALID_PARAMETER);
  EXPECT_EQ(show(kLabels, 5), EFI_UNSUPPORTED);
}

TEST_F(MessageBoxTest, TheSameBoxShowsEveryTimeAndInsideANotification) {
  for (const PostStatus status : {PostStatus::TextScreen, PostStatus::Booting}) {
    Post::Get().status = status;
    for (int times = 0; times < 2; ++times) {
      Open([this] {
        const uefi::ScopedTpl notification(TPL_CALLBACK);
        return manager_->ShowPostMessageBox(u"T", u"Again", PostBoxType::Ok, nullptr);
      });
      EXPECT_TRUE(console().Shows(u"Again"));
      Type(u"\r");
      EXPECT_EQ(console().Shows(u"Again"), status == PostStatus::Booting);
    }
  }
}

TEST_F(MessageBoxTest, TheScreenIsNotCopiedBackIntoASmallerMode) {
  Post::Get().status = PostStatus::TextScreen;
  Open([this] { return manager_->ShowPostMessageBox(u"T", u"m", PostBoxType::Ok, nullptr); });
  display().SetMode(0);
  display().pixels_sent = 0;
  Type(u"\r");
  EXPECT_EQ(display().pixels_sent, 0U);
}

TEST_F(MessageBoxTest, AnInformationBoxIsClosedByItsOwnTimerOnly) {
  Post::Get().status = PostStatus::GraphicalSession;
  EFI_EVENT timer = nullptr;
  EXPECT_EQ(manager_->ShowPostInfoBox(u"T", u"the first one", 1, &timer), EFI_SUCCESS);
  EXPECT_NE(timer, nullptr);
  EXPECT_EQ(manager_->ShowPostInfoBox(u"T", u"second", 3, &timer), EFI_SUCCESS);
  firmware_.clock().Advance(2 * fake::kSecond);
  EXPECT_TRUE(console().Shows(u"second"));
  firmware_.clock().Advance(2 * fake::kSecond);
  EXPECT_EQ(Box(), "\n");
  EXPECT_TRUE(console().Shows(u"underneath"));
}

TEST_F(MessageBoxTest, Progress) {
  void* box = nullptr;
  const auto request = [&](PostProgressRequest what, uint64_t percent, const char16_t* message,
                           PostKeyResult* key = nullptr) {
    return manager_->ShowPostProgressBox(what, u"Copying", message, u"Esc", percent, &box, key);
  };
  EXPECT_EQ(request(PostProgressRequest::Create, 0, String(41, u'm').c_str()), EFI_SUCCESS);
  for (const auto& [percent, blocks] : {std::pair(0, 0), {50, 17}, {99, 33}, {250, 43}, {1, 1}}) {
    keyboard().Type(u"x");
    request(PostProgressRequest::Update, percent, nullptr);
    EXPECT_TRUE(console().Shows(u'│' + String(blocks, u'█') + String(43 - blocks, u' ') + u'│'));
    EXPECT_TRUE(console().Shows(Format(u"─%d", std::min(percent, 100)) + u"%─"));
  }
  keyboard().Press(SCAN_ESC);
  request(PostProgressRequest::Update, 1, u"Nearly", &key_);
  EXPECT_EQ(key_.scan_code, SCAN_ESC);
  EXPECT_TRUE(console().Shows(u"  Nearly  "));

  EXPECT_EQ(request(PostProgressRequest::Close, 0, nullptr), EFI_SUCCESS);
  EXPECT_EQ(box, nullptr);
  EXPECT_EQ(request(PostProgressRequest::Update, 0, nullptr), EFI_UNSUPPORTED);
}

TEST_F(BoxTest, AUiProviderTakesEveryBox) {
  const auto declines = [](auto...) { return EFI_ACCESS_DENIED; };
  UiProviderProtocol provider = {declines, declines, declines, nullptr, declines,
                                 declines, declines, declines, declines};
  provider.Attach = [](auto...) {};
  provider.ShareData = [](auto...) { return EFI_SUCCESS; };
  const auto installed = uefi::InstalledProtocol::Install(provider);
  const EFI_STATUS answers[] = {
      manager_->ShowPostMessageBox({}, {}, {}, {}),
      manager_->StartPostProgressBar({}, {}, {}, {}, {}),
      manager_->AdvancePostProgressBar(),
      manager_->ShowPostInfoBox({}, {}, {}, {}),
      manager_->ShowPostMenu({}, {}, {}, {}, {}, {}),
      manager_->ShowPostMessageBoxEx({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}),
      manager_->ShowPostProgressBox({}, {}, {}, {}, {}, {}, {}),
      manager_->ShowPostTextEntryBox({}, {}, {}, {}, {})};
  EXPECT_THAT(answers, testing::Each(EFI_ACCESS_DENIED));
  EXPECT_EQ(Box(), "\n");
}

class MenuTest : public BoxTest {
 protected:
  void OpenMenu(uint16_t start = 0) {
    selection_ = start;
    Open([this] {
      return manager_->ShowPostMenu(strings_, kTitle, kLegend, items_.data(), items_.size(),
                                    &selection_);
    });
  }
  void MakeItems(int count) {
    for (int i = 0; i < count; ++i) items_.push_back({.string_id = ItemId(i)});
  }

  std::vector<PostMenuItem> items_;
  uint16_t selection_ = 0;
};

TEST_F(MenuTest, SelectionsAreIndicesOfTheCallersArray) {
  MakeItems(6);
  items_[0].string_id = PostMenuItem::kUnlistedStringId;
  items_[2].string_id = PostMenuItem::kSeparatorStringId;
  items_[3].state = PostMenuItemState::Disabled;
  items_[5].string_id = ItemId(1);
  OpenMenu();
  EXPECT_EQ(Box(), R"(
┌────────────────┐
│     Title      │
│────────────────│
│ item 1         │
├────────────────┤
│ item 3         │
│ item 4         │
│ item 1         │
│────────────────│
│   Esc: leave   │
└────────────────┘
)");
  EXPECT_EQ(AttributeOf(u"item 1"), kWhiteOnBlack);
  EXPECT_EQ(AttributeOf(u"item 3"), kGreyOnBlue);
  Type(u"⎋");
  EXPECT_EQ(status_, EFI_ABORTED);
  EXPECT_EQ(Box(), "\n");

  const struct {
    uint16_t start;
    StringView keys;
    uint16_t chosen;
  } cases[] = {{4, u"\r", 4},  {3, u"\r", 1},  {99, u"\r", 1},
               {1, u"↓\r", 4}, {1, u"↑\r", 5}, {5, u"↓\r", 1}};
  for (const auto& [start, keys, chosen] : cases) {
    OpenMenu(start);
    Type(keys);
    EXPECT_EQ(std::exchange(status_, EFI_NOT_STARTED), EFI_SUCCESS);
    EXPECT_EQ(selection_, chosen) << start;
  }
}

TEST_F(MenuTest, ALongListScrolls) {
  MakeItems(30);
  OpenMenu();
  EXPECT_TRUE(console().Shows(u"item 18") && console().Shows(u"▼"));
  EXPECT_FALSE(console().Shows(u"item 19"));
  Type(u"↑");
  EXPECT_EQ(AttributeOf(u"item 29"), kWhiteOnBlack);
  EXPECT_TRUE(console().Shows(u"item 11"));
  EXPECT_FALSE(console().Shows(u"item 10"));
}

TEST_F(MenuTest, CallbacksChangeTheMenuAndAnAbortKeyReplacesEscape) {
  MakeItems(3);
  const auto disable = [](uint64_t item) {
    std::bit_cast<PostMenuItem*>(item)->state = PostMenuItemState::Disabled;
  };
  items_.push_back({ItemId(8), {0, u'h', 0}, disable, 0, PostMenuItemState::HotKey});
  items_.push_back({ItemId(9), {SCAN_UP, 0, 0}, nullptr, 0, PostMenuItemState::AbortKey});
  items_[0].callback = disable;
  items_[0].context = std::bit_cast<uint64_t>(&items_[0]);
  items_[3].context = std::bit_cast<uint64_t>(&items_[2]);
  OpenMenu();
  firmware_.runner().RunFor(fake::kSecond);
  Type(u"⎋\rh");
  EXPECT_EQ(AttributeOf(u"item 0"), kGreyOnBlue);
  EXPECT_EQ(AttributeOf(u"item 1"), kWhiteOnBlack);
  EXPECT_EQ(AttributeOf(u"item 2"), kGreyOnBlue);
  Type(u"↑");
  EXPECT_EQ(status_, EFI_ABORTED);
}

TEST_F(MenuTest, Refusals) {
  items_ = {{.string_id = PostMenuItem::kUnlistedStringId}};
  OpenMenu();
  EXPECT_EQ(status_, EFI_UNSUPPORTED);
  Post::Get().status = PostStatus::QuietBootLogo;
  OpenMenu();
  EXPECT_EQ(status_, EFI_NOT_READY);
}

class EntryTest : public BoxTest {
 protected:
  void OpenEntry(std::vector<PostTextEntryField> fields) {
    Open([this, fields]() mutable {
      const uefi::ScopedTpl notification(TPL_CALLBACK);
      const auto no_x = [](uint16_t, char16_t c, const char16_t*) {
        return c != u'x' && c != u'!';
      };
      const EFI_STATUS status =
          manager_->ShowPostTextEntryBox(strings_, kTitle, fields.data(), fields.size(), no_x);
      EXPECT_EQ(uefi::CurrentTpl(), TPL_CALLBACK);
      return status;
    });
  }

  char16_t first_[6] = {};
  char16_t second_[6] = u"old";
};

TEST_F(EntryTest, CharacterClasses) {
  using enum PostCharacterClass;
  const std::tuple<PostCharacterClass, bool, StringView> cases[] = {
      {Digits, false, u"12"},      {Letters, false, u"ax"}, {LettersOrDigits, false, u"1a2x"},
      {AskFilter, false, u"1aé2"}, {Any, false, u"1a!é2"},  {Any, true, u"1a!2x"}};
  for (const auto& [character_class, masked, result] : cases) {
    first_[0] = 0;
    OpenEntry({{ItemId(0), 5, character_class, masked, first_}});
    Type(u"7\b\b1a!é2x\r");
    EXPECT_EQ(String(first_), String(result));
  }
}

TEST_F(EntryTest, FieldsAreStoredTogetherOrNotAtAll) {
  const std::vector<PostTextEntryField> fields = {{ItemId(0), 5, {}, false, first_},
                                                  {ItemId(10), 5, {}, true, second_}};
  OpenEntry(fields);
  Type(u"ab\rc");
  EXPECT_EQ(Box(), R"(
┌──────────────────────┐
│        Title         │
│──────────────────────│
│    item 0  [ab   ]   │
│   item 10  [**** ]   │
└──────────────────────┘
)");
  EXPECT_TRUE(console().mode().CursorVisible);
  EXPECT_EQ(size_t(console().mode().CursorColumn), console().Find(u"****")->column + 4);
  Type(u"⎋");
  EXPECT_EQ(status_, EFI_ABORTED);
  EXPECT_EQ(String(first_) + second_, u"old");
  EXPECT_EQ(Box(), "\n");

  OpenEntry(fields);
  Type(u"a\t\tb⇱c\r\r");
  EXPECT_EQ(status_, EFI_SUCCESS);
  EXPECT_EQ(String(first_) + u' ' + second_, u"ac oldb");
}

TEST_F(EntryTest, Refusals) {
  OpenEntry({{ItemId(0), 0, {}, false, first_}});
  EXPECT_EQ(status_, EFI_INVALID_PARAMETER);
  String wide(81, u'\0');
  OpenEntry({{ItemId(0), 81, {}, false, wide.data()}});
  EXPECT_EQ(status_, EFI_UNSUPPORTED);
}

KeyCodeRecord Key(uint16_t scan_code, char16_t character = 0) {
  return {.scan_code = scan_code, .character = character};
}

TEST_F(BoxTest, APlainListTurnsPagesUpToItsEnds) {
  std::vector<uint16_t> ids;
  for (int i = 0; i < 30; ++i) ids.push_back(ItemId(i));
  TuiListBox list(screen());
  list.SetOptions(strings_, ids);
  const std::pair<uint16_t, int> steps[] = {{SCAN_PAGE_DOWN, 18},
                                            {SCAN_PAGE_DOWN, 29},
                                            {SCAN_PAGE_UP, 11},
                                            {SCAN_PAGE_UP, 0},
                                            {SCAN_UP, 29}};
  for (const auto& [scan_code, item] : steps) {
    list.HandleKey(Key(scan_code));
    list.Draw();
    screen().FlushTextScreen();
    EXPECT_EQ(AttributeOf(Format(u"item %d", item)), kWhiteOnBlack);
    EXPECT_EQ(list.HandleKey(Key(0, u'\r')), item);
  }
}

TEST_F(BoxTest, OnlyAHelpFrameScrollsAndNotPastItsText) {
  TuiStaticText text(screen(), u"one\ntwo\nthree", TextAlignment::Left, kWhiteOnBlue);
  text.SetPosition({0, 1});
  text.SetDimensions(10, 2);
  EXPECT_FALSE(text.HandleAction(Key(0, u'm')));
  text.MakeHelpFrame();
  EXPECT_FALSE(text.HandleAction(Key(0, u'k')));
  EXPECT_TRUE(text.HandleAction(Key(0, u'm')));
  EXPECT_FALSE(text.HandleAction(Key(0, u'm')));
  text.Draw();
  screen().FlushTextScreen();
  EXPECT_EQ(Box(), "\ntwo\nthree\n");
}

TEST_F(BoxTest, APopupEditUndoesWhatWasTypedSinceEnterAndUncoversTheScreen) {
  constexpr uint8_t kFourCharacters[16] = {
      EFI_IFR_STRING_OP, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4};
  {
    TuiPopupEdit edit(screen(),
                      {.hii_handle = strings_,
                       .prompt_id = kTitle,
                       .var_offset = 6,
                       .question = engine::Opcode(kFourCharacters)},
                      u"ab", false);
    for (const char16_t key : StringView(u"cde")) edit.HandleAction(Key(0, key));
    const auto entered = std::get<TuiPopupEdit::Entered>(edit.HandleAction(Key(0, u'\r')));
    EXPECT_EQ(std::tuple(entered.text, entered.offset, entered.width), std::tuple(u"abcd", 6, 8));
    for (const char16_t key : StringView(u"\b\bx")) edit.HandleAction(Key(0, key));
    edit.Draw();
    screen().FlushTextScreen();
    EXPECT_THAT(Box(), HasSubstr("┌ Title ┐\n│ abx   │"));
    EXPECT_TRUE(std::holds_alternative<TuiPopupEdit::Cancelled>(edit.HandleAction(Key(SCAN_ESC))));
    EXPECT_EQ(edit.text(), u"abcd");
  }
  EXPECT_EQ(Box(), "\n");
}

TEST_F(BoxTest, TicksComeFirstAndABurstGivesItsFirstRealKey) {
  TuiActionSource source;
  firmware_.clock().Advance(250 * fake::kMillisecond);
  EFI_KEY_DATA state_only{};
  state_only.KeyState.KeyToggleState = EFI_TOGGLE_STATE_VALID | EFI_KEY_STATE_EXPOSED;
  keyboard().Press(state_only);
  keyboard().Press(u'a');
  keyboard().Press(u'b');

  const auto ticks = source.GetAction();
  ASSERT_TRUE(ticks && std::holds_alternative<TuiTicks>(*ticks));
  EXPECT_EQ(std::get<TuiTicks>(*ticks).count, 2U);
  const auto action = source.GetAction();
  const KeyCodeRecord* key = KeyOf(action);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->character, u'a');
  EXPECT_EQ(keyboard().waiting(), 0U);
  EXPECT_EQ(KeyOf(source.GetAction()), nullptr);

  // A state-only record ends a burst: the key after it is the next one delivered.
  keyboard().Press(u'c');
  keyboard().Press(state_only);
  keyboard().Press(u'd');
  keyboard().Press(u'e');
  for (const char16_t expected : StringView(u"cd")) {
    std::optional<TuiAction> next = source.GetAction();
    while (next && std::holds_alternative<TuiTicks>(*next)) next = source.GetAction();
    ASSERT_NE(KeyOf(next), nullptr);
    EXPECT_EQ(KeyOf(next)->character, expected);
  }
  EXPECT_EQ(keyboard().waiting(), 0U);
}

}  // namespace
}  // namespace vorq::post
