/*
 * Drives the callbacks between the engine and a fake form owner, which records calls in
 * owner.calls and answers through owner.answer. A test opens a small form, edits a question or
 * sends a callback kind, and then checks the calls the owner got, the cached value, and the stored
 * variable or HII string. Value reads the engine's cache, so it can differ from the firmware
 * variable until a save. A Call lists action, question id, value type and value.
 */
#include "engine/forms/callbacks.h"

#include "engine/cleanup.h"
#include "engine/forms/package_changes.h"
#include "engine/hii_strings.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "fake/hii.h"
#include "forms_test.h"
#include "uefi/event.h"

namespace vorq::engine {
namespace {

using namespace ifr;
using testing::ElementsAre;
using testing::IsEmpty;
using Call = test::FormOwner::Call;

constexpr EFI_BROWSER_ACTION kChanging = EFI_BROWSER_ACTION_CHANGING;
constexpr EFI_BROWSER_ACTION kChanged = EFI_BROWSER_ACTION_CHANGED;
constexpr Question kInteractive{1, kStore, 0, EFI_IFR_FLAG_CALLBACK};

class CallbacksTest : public FormsTest {
 protected:
  // Question 1 calls its owner and starts at 1, with 2 as the other choice. Question 2 has no
  // callback flag, so edits to it add no calls.
  test::FormOwner& EnterOneOf() {
    PutStore({1});
    return EnterForm(OneOf(kInteractive, Option(1, 1) + Option(1, 2)) + Checkbox({2, kStore, 1}));
  }

  // Question 1 is a password of four characters in the engine's setup record.
  test::FormOwner& EnterPassword(StringView stored) {
    // Four UTF-16 characters take eight bytes, so BCD fills six and leaves two zero bytes.
    Bytes record = ToVector(ElementBytes(stored));
    record.resize(8);
    firmware.variables().Put(u"Var5", test::kBuiltInVariableGuid, record);
    return EnterForm(EfiVarStore(5, test::kBuiltInVariableGuid, "Var5", 8) +
                     Password({1, 5, 0, EFI_IFR_FLAG_CALLBACK}, 4));
  }

  static String CachedText() {
    // Eight bytes fit in the one number that Value returns, so the whole text can be recovered
    // from it.
    const uint64_t value = Value(1);
    return Utf16FromBytes(BytesOf(value));
  }
};

TEST_F(CallbacksTest, TheOwnersAnswerDecidesAnEdit) {
  test::FormOwner& owner = EnterOneOf();
  const struct {
    EFI_STATUS answer;
    uint64_t value;
    size_t calls;
  } cases[] = {{EFI_UNSUPPORTED, 1, 1}, {EFI_NOT_FOUND, 2, 1}, {EFI_SUCCESS, 2, 2}};
  // UNSUPPORTED rejects the edit and leaves 1. NOT_FOUND keeps the 2 but gets no CHANGED call,
  // while SUCCESS keeps it and gets both calls.
  for (const auto& c : cases) {
    // An earlier case may have left 2 behind, so each case starts again from 1.
    Values::Get().cache.SetVariableNumber(Control(1).variable_index, 0, 1, 1);
    owner.calls.clear();
    owner.answer = [&](const Call& call, auto&, auto&) {
      // CHANGING arrives before the new value is in the cache and CHANGED after it, so the owner
      // sees 1 and then 2.
      EXPECT_EQ(Value(1), call.action == kChanging ? 1U : 2U);
      return c.answer;
    };
    EXPECT_EQ(Edit(1, 2), c.answer);
    EXPECT_EQ(Value(1), c.value);
    EXPECT_EQ(owner.calls.size(), c.calls);
  }
  EXPECT_THAT(owner.calls, ElementsAre(Call{kChanging, 1, 0, 2}, Call{kChanged, 1, 0, 2}));

  owner.Withdraw();
  // With its owner gone the question cannot be edited, and the last accepted value stays.
  EXPECT_TRUE(Failed(Edit(1, 1)));
  EXPECT_EQ(Value(1), 2U);
}

TEST_F(CallbacksTest, CarriesOutWhatTheOwnerRequests) {
  test::FormOwner& owner = EnterOneOf();
  Engine::Get().current_page_number = Page(1).page_number;
  const auto request = [&](EFI_BROWSER_ACTION_REQUEST what) {
    owner.answer = [what](const Call& call, auto&, EFI_BROWSER_ACTION_REQUEST& out) {
      // The request comes with the CHANGING call for question 1. By then question 2 has already
      // been edited, so there is something to save or discard.
      if (call.action == kChanging) out = what;
      return EFI_SUCCESS;
    };
    Edit(2, 1);
    Edit(1, 2);
  };
  request(EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT);
  // Discarding undoes question 2 as well, although it had no part in the callback.
  EXPECT_THAT((std::array{Value(1), Value(2)}), ElementsAre(1, 0));
  request(EFI_BROWSER_ACTION_REQUEST_FORM_APPLY);
  EXPECT_EQ(firmware.variables().Data(u"Store", kStoreGuid)->at(1), 1);
  request(EFI_BROWSER_ACTION_REQUEST_SUBMIT);
  request(EFI_BROWSER_ACTION_REQUEST_RESET);
  request(EFI_BROWSER_ACTION_REQUEST_EXIT);
  // Five requests leave four entries, because applying the form saves it without asking for a
  // screen.
  EXPECT_THAT(screens.requests, ElementsAre("leave", "save and exit?", "reset?", "exit?"));
}

TEST_F(CallbacksTest, AFormThatCannotBeStoredSaysSoAndStaysOpen) {
  EnterOneOf();
  Engine::Get().current_page_number = Page(1).page_number;
  // Writes to the store fail from here on, but that matters only once there is a change to write.
  firmware.variables().Protect(u"Store", kStoreGuid);
  HandleBrowserActionRequest(Engine::Get(),
                             EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT);  // Nothing to lose yet.
  Edit(2, 1);
  // Now question 2 differs from the store, so the failed write is reported and the edit stays in
  // the cache instead of being lost.
  HandleBrowserActionRequest(Engine::Get(), EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT);
  EXPECT_THAT(screens.requests, ElementsAre("leave", "not saved"));
  EXPECT_EQ(Value(2), 1U);
}

TEST_F(CallbacksTest, TextsShareOneStringUntilItsOwnerTakesIt) {
  test::FormOwner& owner = EnterPassword(u"BCD");
  SendFormCallbacks(Engine::Get(), CallbackKind::Retrieve);
  SendFormCallbacks(Engine::Get(), CallbackKind::Retrieve);
  const auto id = static_cast<StringId>(owner.calls.at(0).value);
  // Repeated callbacks reuse one string id rather than adding a new string each time.
  EXPECT_EQ(owner.calls.at(1).value, id);
  // Once the owner has put its own text under that id, the engine must neither overwrite it nor
  // take it as the password.
  SetStringAllLanguages(owner.handle(), id, u"Mine");
  SendFormCallbacks(Engine::Get(), CallbackKind::Retrieve);
  EXPECT_EQ(GetHiiString(owner.handle(), id), u"Mine");
  EXPECT_EQ(CachedText(), u"BCD");
}

TEST_F(CallbacksTest, FormOpenWritesNothingBackAndCleanupClosesOnce) {
  test::FormOwner& owner = EnterOneOf();
  SendFormCallbacks(Engine::Get(), CallbackKind::FormOpen);
  EXPECT_EQ(Value(1), 1U);
  EXPECT_FALSE(Values::Get().cache.changed());
  SetupEngineCleanup(Engine::Get());
  // The first cleanup sends the close callback and drops the cache, so the second finds nothing
  // left to close.
  SetupEngineCleanup(Engine::Get());
  EXPECT_THAT(owner.calls,
              ElementsAre(Call{EFI_BROWSER_ACTION_FORM_OPEN, 1, EFI_IFR_TYPE_UNDEFINED, 0},
                          Call{EFI_BROWSER_ACTION_FORM_CLOSE, 1, 0, 1}));
  EXPECT_FALSE(Values::Get().cache.exists());
}

TEST_F(CallbacksTest, ALongOrderedListTravelsWhole) {
  const Code option =
      Op(EFI_IFR_ONE_OF_OPTION_OP, uint16_t{1}, uint8_t{0}, EFI_IFR_TYPE_NUM_SIZE_32, uint32_t{1});
  constexpr size_t kEntries = 10;
  // Ten entries of four bytes make 40 bytes, and the last starts at byte 36. That lies past the
  // end of EFI_IFR_TYPE_VALUE, so the owner has to get a buffer with the whole list.
  constexpr size_t kLastEntry = (kEntries - 1) * sizeof(uint32_t);
  Bytes stored(kEntries * sizeof(uint32_t));
  stored[kLastEntry] = 9;
  PutStore(stored);
  test::FormOwner& owner = EnterForm(Scoped(
      QuestionOp(EFI_IFR_ORDERED_LIST_OP, kInteractive, uint8_t{kEntries}, uint8_t{0}), option));
  owner.answer = [](const Call& call, EFI_IFR_TYPE_VALUE& value, auto&) {
    EXPECT_EQ(call.type, EFI_IFR_TYPE_BUFFER);
    // Raises the low byte of the last entry from 9 to 10. Finding 10 in the cache shows that the
    // end of the list travels both ways.
    ++reinterpret_cast<uint8_t*>(&value)[kLastEntry];
    return EFI_SUCCESS;
  };
  SendFormCallbacks(Engine::Get(), CallbackKind::Retrieve);
  EXPECT_EQ(Values::Get().cache.GetCachedVariableCopy(Control(1).variable_index)[kLastEntry], 10);
}

TEST_F(CallbacksTest, AReplacedTextIsCutToItsStorage) {
  // The string takes four characters, bytes 0 to 7, and the checkbox sits right behind it at byte
  // 8, where an overrun would show.
  test::FormOwner& owner =
      EnterForm(StringQuestion(kInteractive, 4) + Checkbox({2, kStore, 8}), {u"Far too long"});
  owner.answer = [](const Call&, EFI_IFR_TYPE_VALUE& value, auto&) {
    // String 1 is the twelve-character text, of which just the first four characters fit.
    value.string = 1;
    return EFI_SUCCESS;
  };
  RunControlCallback(Engine::Get(), Control(1), CallbackKind::Retrieve);
  EXPECT_EQ(CachedText(), u"Far ");
  EXPECT_EQ(Value(2), 0U);
}

TEST_F(CallbacksTest, AStoredPasswordIsNeverEncodedAgain) {
  EnterPassword(u"BCD");
  for (const CallbackKind kind :
       {CallbackKind::Retrieve, CallbackKind::DefaultStandard, CallbackKind::FormClose}) {
    SendFormCallbacks(Engine::Get(), kind);
    // The rig's encoding turns AB into BC, so encoding the stored text once more would change it.
    EXPECT_EQ(CachedText(), u"BCD");
  }
}

TEST_F(CallbacksTest, ATypedPasswordIsEncodedAndLeavesNoTraceInTheHiiDatabase) {
  test::FormOwner& owner = EnterPassword(u"");
  std::vector<std::optional<String>> seen;
  owner.answer = [&](const Call& call, auto&, auto&) {
    // The text has to be read during the callback, since the string no longer holds it afterwards.
    seen.push_back(GetHiiString(owner.handle(), call.value));
    return EFI_SUCCESS;
  };
  SavePreviousString(Engine::Get(), &Control(1), u"AB");
  EXPECT_EQ(RunControlCallback(Engine::Get(), Control(1), CallbackKind::Change), EFI_SUCCESS);
  // The owner sees AB in both calls, while the cache ends up with the encoded text, each letter
  // moved on by one.
  EXPECT_THAT(seen, ElementsAre(u"AB", u"AB"));
  EXPECT_EQ(CachedText(), u"BC");
  EXPECT_NE(firmware.hii().Text(owner.handle(), owner.calls[0].value), u"AB");
}

TEST_F(CallbacksTest, ActionsAndLinksSendNoStoredValue) {
  const Question action{.id = 1, .flags = EFI_IFR_FLAG_CALLBACK, .prompt = 3};
  const Question link{.id = 2, .flags = EFI_IFR_FLAG_CALLBACK};
  test::FormOwner& owner = EnterForm(QuestionOp(EFI_IFR_ACTION_OP, action, uint16_t{7}) +
                                     QuestionOp(EFI_IFR_REF_OP, link, uint16_t{1}));
  RunControlCallback(Engine::Get(), Control(1), CallbackKind::Change);
  RunControlCallback(Engine::Get(), Control(2), CallbackKind::Change);
  SendActionCallback(Engine::Get(), Control(1));
  NotifyQuestionChanged(Engine::Get(), owner.handle(), 9, 0xFFFE);
  // A change sends the action's own value 7, but SendActionCallback sends its prompt id 3. The
  // link gets CHANGING alone. Question 9 is not on the form, yet NotifyQuestionChanged still tells
  // the owner, with a 64-bit value.
  EXPECT_THAT(owner.calls, ElementsAre(Call{kChanging, 1, EFI_IFR_TYPE_OTHER, 7},
                                       Call{kChanged, 1, EFI_IFR_TYPE_OTHER, 7},
                                       Call{kChanging, 2, EFI_IFR_TYPE_REF, 0},
                                       Call{kChanging, 1, EFI_IFR_TYPE_OTHER, 3},
                                       Call{kChanged, 9, EFI_IFR_TYPE_NUM_SIZE_64, 0xFFFE}));
}

TEST_F(CallbacksTest, ARefreshTakesANewStoredValueOrElseAsksTheOwner) {
  test::FormOwner& owner = EnterOneOf();
  // Changes the variable behind the cache. The first refresh takes the 2 without calling the owner
  // or marking the cache as changed; the second finds nothing new and so asks with RETRIEVE.
  PutStore({2});
  EXPECT_EQ(RefreshControlValue(Engine::Get(), Control(1)), EFI_SUCCESS);
  EXPECT_EQ(Value(1), 2U);
  EXPECT_FALSE(Values::Get().cache.changed());
  EXPECT_THAT(owner.calls, IsEmpty());
  RefreshControlValue(Engine::Get(), Control(1));
  EXPECT_THAT(owner.calls, ElementsAre(Call{EFI_BROWSER_ACTION_RETRIEVE, 1, 0, 2}));
}

TEST_F(CallbacksTest, ARefreshEventWaitsForTheLoop) {
  test::FormOwner& owner =
      EnterForm(Scoped(Numeric(kInteractive), Op(EFI_IFR_REFRESH_ID_OP, kOtherFormset)));
  PutStore({6});
  // Signalling makes no callback by itself. The calls come from ProcessRefreshEvents, which
  // returns true when it had work and false once that work is done.
  uefi::SignalEventGroup(kOtherFormset);
  EXPECT_THAT(owner.calls, IsEmpty());
  EXPECT_TRUE(ProcessRefreshEvents(Engine::Get()));
  EXPECT_THAT(owner.calls, ElementsAre(Call{kChanging, 1, 0, 6}, Call{kChanged, 1, 0, 6}));
  EXPECT_FALSE(ProcessRefreshEvents(Engine::Get()));

  owner.Withdraw();
  // Handling the package removal also has to drop the event, or a later signal would lead to a
  // question whose owner is gone.
  ProcessPackageNotifications(Engine::Get());
  uefi::SignalEventGroup(kOtherFormset);
  EXPECT_FALSE(ProcessRefreshEvents(Engine::Get()));
}

}  // namespace
}  // namespace vorq::engine
