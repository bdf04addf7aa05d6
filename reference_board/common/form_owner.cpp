#include "reference_board/common/form_owner.h"

#include "reference_board/common/log.h"
#include "uefi/pool.h"

namespace vorq::board {
namespace {

const EFI_HII_PACKAGE_LIST_HEADER* HeaderOf(ByteView package_list) {
  return reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(package_list.data());
}

}  // namespace

FormOwner::~FormOwner() {
  if (hii_handle_ != nullptr) database_->RemovePackageList(database_, hii_handle_);
}

EFI_STATUS FormOwner::Publish(const EFI_GUID& formset, ByteView package_list) {
  using uefi::InstalledProtocol;
  database_ = TRY(uefi::LocateProtocol<EFI_HII_DATABASE_PROTOCOL>());
  path_.Append(HARDWARE_DEVICE_PATH, HW_VENDOR_DP, BytesOf(formset));
  installed_path_ =
      TRY(InstalledProtocol::Install(const_cast<EFI_DEVICE_PATH_PROTOCOL&>(*path_.Get())));
  EFI_HANDLE handle = installed_path_.Handle();
  installed_access_ = TRY(InstalledProtocol::Install<Protocol>(access_, handle));
  return database_->NewPackageList(database_, HeaderOf(package_list), handle, &hii_handle_);
}

EFI_STATUS FormOwner::Update(ByteView package_list) const {
  return database_->UpdatePackageList(database_, hii_handle_, HeaderOf(package_list));
}

EFI_STATUS FormOwner::SetText(StringId id, const String& text) const {
  auto* strings = TRY(uefi::LocateProtocol<EFI_HII_STRING_PROTOCOL>());
  return strings->SetString(strings, hii_handle_, id, "en-US", text.c_str(), nullptr);
}

FormOwner& FormOwner::OwnerOf(const Protocol* self) {
  return *static_cast<const Access*>(self)->owner;
}

// A null request asks for everything, for the operating system's eyes; the board exports nothing.
EFI_STATUS FormOwner::OnExtractConfig(const Protocol* self, const char16_t* request,
                                      const char16_t** progress, char16_t** results) {
  if (progress == nullptr || results == nullptr) return EFI_INVALID_PARAMETER;
  *progress = request;
  if (request == nullptr) return EFI_NOT_FOUND;
  *results = TRY(uefi::CopyToPool(TRY(OwnerOf(self).ExtractConfig(request)))).release();
  *progress += StringView(request).size();
  return EFI_SUCCESS;
}

EFI_STATUS FormOwner::OnRouteConfig(const Protocol* self, const char16_t* configuration,
                                    const char16_t** progress) {
  if (configuration == nullptr || progress == nullptr) return EFI_INVALID_PARAMETER;
  *progress = configuration;
  TRY(OwnerOf(self).RouteConfig(configuration));
  *progress += StringView(configuration).size();
  return EFI_SUCCESS;
}

EFI_STATUS FormOwner::OnCallback(const Protocol* self, EFI_BROWSER_ACTION action,
                                 EFI_QUESTION_ID question, uint8_t type, EFI_IFR_TYPE_VALUE* value,
                                 EFI_BROWSER_ACTION_REQUEST* request) {
  if (action != EFI_BROWSER_ACTION_CHANGING && action != EFI_BROWSER_ACTION_CHANGED) {
    return EFI_UNSUPPORTED;
  }
  if (value == nullptr || request == nullptr) return EFI_INVALID_PARAMETER;
  const uint64_t number = value->u64;
  Log(u"forms: %s (%d) question %x type %d value %ld",
      action == EFI_BROWSER_ACTION_CHANGING ? u"CHANGING" : u"CHANGED", action, question, type,
      number);
  *request = TRY(OwnerOf(self).OnChange({action, question, number}));
  return EFI_SUCCESS;
}

}  // namespace vorq::board
