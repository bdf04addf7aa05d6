#include "post/security/secure_boot_keys.h"

#include <algorithm>

#include "base/build_settings.h"
#include "base/format.h"
#include "contracts/config_string.h"
#include "contracts/setup_variable.h"
#include "engine/engine.h"
#include "engine/form_browser.h"
#include "engine/forms/callback_state.h"
#include "post/security/signature_list.h"
#include "uefi/abi/hash.h"
#include "uefi/abi/signature_list.h"
#include "uefi/protocol.h"
#include "uefi/variable.h"

namespace vorq::post {
namespace {

constexpr uefi::VariableKey kKeyVariables[] = {
    {u"dbx", EFI_IMAGE_SECURITY_DATABASE_GUID},
    {u"dbt", EFI_IMAGE_SECURITY_DATABASE_GUID},
    {u"dbr", EFI_IMAGE_SECURITY_DATABASE_GUID},
    {u"db", EFI_IMAGE_SECURITY_DATABASE_GUID},
    {u"KEK"},
    {u"PK"},
};
constexpr uefi::VariableKey kSecureVarPresent{u"SecureVarPresent", kSetupFormsetGuid};
constexpr uefi::VariableKey kPublishedVariables[] = {
    kSecureVarPresent, {u"SetupMode"}, {u"SecureBoot"},
    {u"VendorKeys"},   {u"AuditMode"}, {u"DeployedMode"},
};

bool IsKnownCertificate(ByteView certificate) {
  const auto* hasher = uefi::FindProtocol<EFI_HASH_PROTOCOL>();
  EFI_SHA256_HASH digest = {};
  EFI_HASH_OUTPUT output = {&digest};
  if (hasher == nullptr || Failed(hasher->Hash(hasher, &EFI_HASH_ALGORITHM_SHA256_GUID, false,
                                               certificate.data(), certificate.size(), &output))) {
    return false;
  }
  const std::string text = Narrow(BytesToHexTextReversedLower(digest));
  return std::ranges::count(settings::kKnownCertificateDigests, text) != 0;
}

Result<SecureKeyState> ComputeState(const uefi::VariableKey& key) {
  const Result<Bytes> value = uefi::GetVariableCopy(key);
  if (!value) return SecureKeyState::Absent;
  TRY(CountSignatureListEntries(*value));
  if (std::ranges::any_of(TRY(GetLeadingCertificates(*value)), IsKnownCertificate)) {
    return SecureKeyState::KnownCertificate;
  }
  const Result<Bytes> factory = uefi::GetVariableCopy({Format(u"%sDefault", key.name)});
  if (!factory || !ContainsSignatureLists(*value, *factory)) return SecureKeyState::Present;
  return factory->size() == value->size() ? SecureKeyState::Default
                                          : SecureKeyState::DefaultAndMore;
}

}  // namespace

void ComputeSecureBootKeyStates() {
  std::vector<SecureKeyState> states;
  for (const uefi::VariableKey& key : kKeyVariables) {
    const Result<SecureKeyState> state = ComputeState(key);
    if (!state) return;
    states.push_back(*state);
  }
  uefi::WriteVariable(kSecureVarPresent, uefi::kVolatile, ElementBytes(states));
  PublishSecureBootStates(engine::Engine::Get());
}

void PublishSecureBootStates(engine::Engine& engine) {
  // The browser serves only callers that it is calling itself.
  const ScopedValue admitted(engine.callbacks().config_access_busy, true);
  for (const uefi::VariableKey& key : kPublishedVariables) {
    if (const Result<Bytes> value = uefi::GetVariableCopy(key)) {
      engine::WriteBrowserVarStore(engine, *value, key.vendor, String(key.name).c_str());
    }
  }
}

}  // namespace vorq::post
