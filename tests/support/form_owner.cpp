#include "support/form_owner.h"

#include "contracts/config_string.h"
#include "fake/firmware.h"
#include "fake/handles.h"
#include "fake/hii.h"
#include "fake/pool.h"

namespace vorq::test {
namespace {

constexpr EFI_GUID kListGuid = "0B7E3C52-94D1-4A68-B3F0-6C2D85E1A947"_guid;

fake::Firmware& Machine() { return fake::Firmware::Get(); }

}  // namespace

FormOwner::FormOwner(const ifr::Code& formset, const std::vector<String>& strings) {
  FAKE_BIND(access_, "FormOwner", ExtractConfig, TPL_APPLICATION);
  FAKE_BIND(access_, "FormOwner", RouteConfig, TPL_APPLICATION);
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

EFI_STATUS FormOwner::ExtractConfig(const char16_t* request, const char16_t** progress,
                                    char16_t** results) {
  if (named_values.empty()) return EFI_UNSUPPORTED;
  if (request == nullptr || progress == nullptr || results == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  const StringView text = request;
  const StringView names = ConfigBody(text);
  String response(text.substr(0, text.size() - names.size()));
  for (const StringView name : Split(names, u'&')) {
    const auto value = named_values.find(String(name));
    if (value == named_values.end()) return EFI_NOT_FOUND;
    response += String(name) + u"=" + ValueToHexText(BytesOf(value->second)) + u"&";
  }
  response.pop_back();
  *results = Machine().pool().Copy(response);
  *progress = request + text.size();
  return EFI_SUCCESS;
}

EFI_STATUS FormOwner::RouteConfig(const char16_t* configuration, const char16_t** progress) {
  if (named_values.empty()) return EFI_UNSUPPORTED;
  if (configuration == nullptr || progress == nullptr) return EFI_INVALID_PARAMETER;
  const StringView text = configuration;
  for (const StringView element : Split(ConfigBody(text), u'&')) {
    if (element.empty()) continue;
    const std::vector<StringView> pair = Split(element, u'=');
    if (pair.size() != 2) return EFI_INVALID_PARAMETER;
    named_values[String(pair[0])] =
        LoadUnsigned(TRY(DecodeConfigValueSized(pair[1], sizeof(uint64_t))));
  }
  *progress = configuration + text.size();
  return writable ? EFI_SUCCESS : EFI_PROTOCOL_ERROR;
}

}  // namespace vorq::test
