#include "reference_board/adapter_forms/adapter_forms.h"

#include "contracts/config_string.h"
#include "forms/adapter.h"
#include "uefi/variable.h"

namespace vorq::board {
namespace {

namespace adapter = forms::adapter;

uefi::VariableKey KeyOf(StringView name) { return {name, adapter::variable::kAdapter.guid}; }

}  // namespace

EFI_STATUS AdapterForms::Start() { return Publish(adapter::kFormsetGuid, adapter::kPackageList); }

Result<String> AdapterForms::ExtractConfig(StringView request) {
  const StringView names = ConfigBody(request);
  if (names.empty()) return EFI_NOT_FOUND;
  String response(request.substr(0, request.size() - names.size() - 1));
  for (const StringView name : Split(names, u'&')) {
    response += u"&" + String(name) + u"=";
    response += Utf16FromBytes(TRY(uefi::GetVariableCopy(KeyOf(name))));
  }
  return response;
}

EFI_STATUS AdapterForms::RouteConfig(StringView configuration) {
  for (const StringView element : Split(ConfigBody(configuration), u'&')) {
    if (element.empty()) continue;
    const std::vector<StringView> pair = Split(element, u'=');
    if (pair.size() != 2) return EFI_INVALID_PARAMETER;
    TRY(uefi::WriteVariable(KeyOf(pair[0]), uefi::kStored, TerminatedBytes(pair[1])));
  }
  return EFI_SUCCESS;
}

Result<EFI_BROWSER_ACTION_REQUEST> AdapterForms::OnChange(const Call& call) {
  if (call.question == adapter::question::kToggleExpertSettings &&
      call.action == EFI_BROWSER_ACTION_CHANGED) {
    TRY(Update(expert_ ? ByteView(adapter::kPlainForms) : ByteView(adapter::kExpertForms)));
    expert_ = !expert_;
  }
  return EFI_BROWSER_ACTION_REQUEST_NONE;
}

}  // namespace vorq::board
