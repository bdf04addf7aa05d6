// What the tests of the form side of the engine share.
#pragma once

#include <gmock/gmock.h>

#include <deque>

#include "engine/forms/page_set.h"
#include "fake/variables.h"
#include "support/engine_rig.h"
#include "support/form_owner.h"

namespace vorq::engine {

inline constexpr EFI_GUID kFormset = "7D02C6B1-58E4-4F3A-9B17-E2A40C6D83F5"_guid;
inline constexpr EFI_GUID kOtherFormset = "E94A1B70-2C6D-4853-B8F1-07D35E9A62C4"_guid;
inline constexpr EFI_GUID kStoreGuid = "36B8E5D9-A017-4C2E-8D64-F1C9720B45AE"_guid;
inline constexpr uint16_t kStore = 1;
inline constexpr uint16_t kStoreSize = 64;

// A formset whose store number kStore is the UEFI variable "Store".
inline ifr::Code StoredFormset(const ifr::Code& forms, const EFI_GUID& guid = kFormset) {
  return ifr::Formset(guid, ifr::EfiVarStore(kStore, kStoreGuid, "Store", kStoreSize) + forms);
}

class FormsTest : public testing::Test, public test::EngineRig {
 protected:
  FormsTest() { PutStore({}); }

  // Stores these bytes, and zeros after them.
  void PutStore(Bytes start) {
    start.resize(kStoreSize);
    firmware.variables().Put(u"Store", kStoreGuid, start);
  }

  test::FormOwner& Publish(const ifr::Code& formset,
                           const std::vector<String>& strings = {u"Formset"}) {
    return owners_.emplace_back(formset, strings);
  }

  // Enters setup with one formset that has one form, number 1.
  test::FormOwner& EnterForm(const ifr::Code& body,
                             const std::vector<String>& strings = {u"Formset"}) {
    test::FormOwner& owner = Publish(StoredFormset(ifr::Form(1, body)), strings);
    EnterSetup();
    return owner;
  }

 private:
  std::deque<test::FormOwner> owners_;
};

}  // namespace vorq::engine
