#include "engine/values/orders.h"

#include <gmock/gmock.h>

#include "board_rig.h"
#include "contracts/default_store.h"
#include "contracts/legacy_dev_order.h"
#include "contracts/setup_services.h"
#include "contracts/setup_variable.h"
#include "engine/save.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "fake/handles.h"

namespace vorq::test {
namespace {

using namespace engine;

constexpr uint16_t P = kPlaceholder;
constexpr uint32_t kActive = OptionState::kActive;
constexpr uint32_t kHidden = OptionState::kHidden;

TEST(Order, AChoiceNeitherLosesNorDoublesAnEntry) {
  const struct {
    Order before;
    size_t position;
    uint16_t choice;
    Order after;
  } cases[] = {
      {{1, 2, 3}, 0, 3, {3, 2, 1}},
      {{1, 2, 3, 4}, 1, P, {1, 3, 4, P}},
      {{1, 3, 4, P}, 3, 2, {1, 3, 4, 2}},
      {{1, 2, P, P}, 3, 1, {2, 1, P, P}},
      {{1, P, P}, 2, 3, {1, 3, P}},
      {{P, 1, 2}, 0, 1, {P, 2, 1}},
      {{1, 2}, 1, 2, {1, 2}},
  };
  for (auto [order, position, choice, after] : cases) {
    ChooseOrderEntry(order, position, choice, P);
    EXPECT_EQ(order, after);
  }
}

TEST(Order, IsFittedToTheOptionsThatExist) {
  const OptionState options[] = {{1, kActive}, {2, 0}, {3, kActive}, {4, kHidden}};
  const std::pair<Order, Order> cases[] = {
      {{3, P, 1, 4}, {3, P, 1, 4}},
      {{}, {1, 3, P, 4}},
      {{9, 3, 3, 8, 2, 1, 4, 7}, {3, 2, 1, 4}},
      {{4, P}, {4, 1, 3, P}},
      {{P, 1, P, P, P, P}, {P, 1, P, 4}},
  };
  for (const auto& [order, fitted] : cases) {
    EXPECT_EQ(FitOrderToOptions(order, options, P), fitted);
  }
}

class Orders : public testing::Test, protected BoardRig {
 protected:
  static Order Cached(VariableIndex index) {
    return ToElements<uint16_t>(Values::Get().cache.GetCachedVariableCopy(index));
  }
  static EFI_STATUS Choose(VariableIndex index, size_t position, uint16_t choice) {
    return Values::Get().cache.SetVariableNumber(index, position * 2, 2, choice);
  }
  uint32_t Attributes(StringView option) { return *ReadAt<uint32_t>(Stored(option)); }
  size_t ChangeSignals() { return firmware.handles().TimesSignalled(kBootOrderChangedSignal); }
};

TEST_F(Orders, SavingStoresRealNumbersAndWhichOptionsAreActive) {
  SetOptions(OptionList::Boot, {{1, kActive}, {2, 0}, {3, kActive}, {4, kHidden}});
  SetOptions(OptionList::Driver, {{7, kActive}, {8, kActive}});
  EnterSetup();
  EXPECT_EQ(Cached(kVarIndexBootOrder), (Order{1, P, 3, 4}));

  Choose(kVarIndexBootOrder, 1, 2);
  Choose(kVarIndexBootOrder, 0, P);
  Choose(kVarIndexDriverOrder, 0, P);
  EXPECT_EQ(Choose(kVarIndexBootOrder, 4, 1), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Choose(kVarIndexBootOrder, 0, 99), EFI_INVALID_PARAMETER);
  ASSERT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_SUCCESS);
  EXPECT_EQ(Stored(u"BootOrder"), Words({2, 3, 4, 1}));
  EXPECT_EQ(Stored(u"Boot0001"), Words({0, 0, 1}));
  EXPECT_EQ(Attributes(u"Boot0002"), kActive);
  EXPECT_EQ(Attributes(u"Boot0004"), kHidden);
  EXPECT_EQ(Stored(u"DriverOrder"), Words({8, 7}));
  EXPECT_EQ(Attributes(u"Driver0007"), 0u);

  ASSERT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_SUCCESS);
  EXPECT_EQ(ChangeSignals(), 1u);
}

TEST_F(Orders, OptionsThatTheListsDoNotKnowAreNotLost) {
  SetOptions(OptionList::Boot, {{5, kActive}, {1, kActive}});
  boot.lists.clear();
  EnterSetup();
  ASSERT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_SUCCESS);
  EXPECT_EQ(Stored(u"BootOrder"), Words({5, 1}));

  boot.lists[OptionList::Boot] = {{1, kActive}};
  ASSERT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_SUCCESS);
  EXPECT_EQ(Stored(u"BootOrder"), Words({1, 5}));
}

TEST_F(Orders, AnOutdatedDefaultOrderIsFitted) {
  SetOptions(OptionList::Boot, {{1, kActive}, {2, kActive}, {3, kActive}});
  firmware.variables().Put(kDefaultBootOrder.name, kDefaultBootOrder.vendor, Words({9, 3}));
  EnterSetup();
  LoadDefaultsFromSet(Engine::Get(), Values::Get().std_defaults_set);
  EXPECT_EQ(Cached(kVarIndexBootOrder), (Order{3, 1, 2}));
}

TEST_F(Orders, APageIsSubmittedAndDiscardedInStoredForm) {
  SetOptions(OptionList::Boot, {{1, kActive}, {2, kActive}});
  EnterSetup();
  Choose(kVarIndexBootOrder, 0, P);
  EXPECT_EQ(SubmitPageTree(Engine::Get(), Page(kBootFormId).page_number), EFI_SUCCESS);
  EXPECT_EQ(Stored(u"BootOrder"), Words({2, 1}));

  Choose(kVarIndexBootOrder, 1, 1);
  EXPECT_EQ(DiscardPageTree(Engine::Get(), Page(kBootFormId).page_number), EFI_SUCCESS);
  EXPECT_EQ(Cached(kVarIndexBootOrder), (Order{2, P}));
}

TEST_F(Orders, LegacyGroupsFollowTheBootOrderAndRememberDisabledDevices) {
  // Each group is a 32-bit type, a length and its devices.
  SetOptions(OptionList::Boot, {{1, kActive}, {2, kActive}, {3, kActive}});
  boot.legacy = {{1, {0, {4, 5, 6}}}, {3, {12, {7, 8}}}};
  firmware.variables().Put(kLegacyDevOrderName, kLegacyDevOrderGuid,
                           Words({2, 0, 8, 4, 5, 6, 3, 0, 6, 7, 0xFF08}), fake::kStored);
  EnterSetup();
  EXPECT_EQ(Cached(kVarIndexLegacyDevOrder).back(), P);

  const Order before = Cached(kVarIndexLegacyDevOrder);
  EXPECT_EQ(Choose(kVarIndexLegacyDevOrder, 3, P), EFI_NOT_FOUND) << "no group is shown";
  boot.shown_legacy_option = 1;
  for (const size_t outside : {0, 6}) {
    EXPECT_EQ(Choose(kVarIndexLegacyDevOrder, outside, P), EFI_INVALID_PARAMETER);
  }
  EXPECT_EQ(Cached(kVarIndexLegacyDevOrder), before);

  Choose(kVarIndexLegacyDevOrder, 3, P);
  Choose(kVarIndexBootOrder, 0, 3);
  ASSERT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_SUCCESS);
  EXPECT_EQ(Stored(kLegacyDevOrderName, kLegacyDevOrderGuid),
            Words({3, 0, 6, 7, 0xFF08, 2, 0, 8, 5, 6, 0xFF04}));
  EXPECT_EQ(Cached(kVarIndexLegacyDevOrder), (Order{3, 0, 6, 7, P, 2, 0, 8, 5, 6, P}));
  EXPECT_EQ(Stored(kDisabledDevsName, kDisabledDevsGuid), Words({8, 4}));
  EXPECT_EQ(boot.legacy[1].group_offset, 10u);
  EXPECT_EQ(ChangeSignals(), 2u);
}

}  // namespace
}  // namespace vorq::test
