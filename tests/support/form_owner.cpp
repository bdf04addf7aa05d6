#include "support/form_owner.h"

#include "fake/firmware.h"
#include "fake/handles.h"
#include "fake/hii.h"

namespace vorq::test {
namespace {

constexpr EFI_GUID kListGuid = "0B7E3C52-94D1-4A68-B3F0-6C2D85E1A947"_guid;

fake::Firmware& Machine() { return fake::Firmware::Get(); }

}  // namespace

FormOwner::FormOwner(const ifr::Code& formset, const std::vector<String>& strings) {
  FAKE_UNSUPPORTED(access_.ExtractConfig);
  FAKE_UNSUPPORTED(access_.RouteConfig);
  FAKE_BIND(access_, "FormOwner", Callback, TPL_APPLICATION);
  driver_ = Machine().handles().Install<EFI_HII_CONFIG_ACCESS_PROTOCOL>(access_);
  // A PCI node that no other owner has.
  const auto device = static_cast<uint8_t>(Machine().hii().handles().size());
  Machine().handles().InstallPath(Bytes{HARDWARE_DEVICE_PATH, HW_PCI_DP, 6, 0, 0, device}, driver_);
  handle_ = Machine().hii().Add(
      fake::PackageList(kListGuid,
                        {ifr::FormsPackage(formset), fake::StringPackage("en-US", strings)}),
      driver_);
}

FormOwner::~FormOwner() { Withdraw(); }

void FormOwner::Replace(const ifr::Code& formset) const {
  Machine().hii().Update(handle_, fake::PackageList(kListGuid, {ifr::FormsPackage(formset)}));
}

void FormOwner::Withdraw() {
  if (driver_ == nullptr) return;
  Machine().hii().RemovePackageList(handle_);
  Machine().handles().Remove(std::exchange(driver_, nullptr));
}

EFI_STATUS FormOwner::Callback(EFI_BROWSER_ACTION action, uint16_t question_id, uint8_t type,
                               EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION_REQUEST* request) {
  const Call call{action, question_id, type, value->u64};
  calls.push_back(call);
  return answer ? answer(call, *value, *request) : EFI_SUCCESS;
}

}  // namespace vorq::test
