#include "engine/form_browser.h"

#include <algorithm>

#include "base/scope.h"
#include "contracts/config_string.h"
#include "engine/config_routing.h"
#include "engine/engine.h"
#include "engine/forms/callback_state.h"
#include "engine/forms/hii_packages.h"
#include "engine/forms/package_changes.h"
#include "engine/forms/variable_table.h"
#include "engine/hii_context.h"
#include "engine/links.h"
#include "engine/post_boxes.h"
#include "engine/values.h"
#include "engine/values/storage.h"
#include "engine/variable_cache.h"
#include "engine/version_strings.h"
#include "uefi/abi/console.h"
#include "uefi/event.h"
#include "uefi/firmware.h"
#include "uefi/pool.h"
#include "uefi/protocol.h"
#include "uefi/sized_query.h"

namespace vorq::engine {
namespace {

// The routing protocol wants a header, but does not look at it when it converts a block.
constexpr StringView kAnyHeader = u"GUID=00000000000000000000000000000000&NAME=0000&PATH=00&";

EFI_STATUS RefuseNestedSendForm() {
  static_cast<void>(ShowMessageBox(u"SendForm Unsupported",
                                   u"SendForm is not supported while setup is running."));
  return EFI_UNSUPPORTED;
}

EFI_STATUS RunSetupOn(Engine& engine, SendFormRequest request) {
  const ScopedValue showing(engine.values().send_form, std::move(request));
  TRY(engine.values().cache.Load());
  const uefi::ScopedTpl application_level(TPL_APPLICATION);
  PatchBuildYearStrings(engine.hii().languages);
  if (auto* input = uefi::SystemTable().ConIn) input->Reset(input, false);
  return engine.post().RunNestedSetup();
}

// Of several stores with one name, that of the owner being called wins, else the last.
Result<VariableIndex> ChooseBufferStore(VariableTable& variables, const CallbackContext& context,
                                        const EFI_GUID* guid, const char16_t* name) {
  if (guid == nullptr) return context.variable_index;
  Result<VariableIndex> chosen = EFI_NOT_FOUND;
  for (VariableIndex index = 0; name != nullptr && index < variables.size(); ++index) {
    const VariableRecord& record = variables[index];
    if ((record.flags & (kVariableEfiStore | kVariableNameValueStore)) != 0) continue;
    if (record.vendor_guid != *guid || NameOf(record) != name) continue;
    if (record.hii_handle == context.hii_handle) return index;
    chosen = index;
  }
  return chosen;
}

EFI_STATUS RetrieveCachedData(Engine& engine, const VariableRecord& record, ByteView cached,
                              size_t& size, char16_t* results) {
  const Bytes answer =
      TerminatedBytes(ConfigBody(TRY(BlockToConfigForVariable(engine, record, cached))));
  if (std::exchange(size, answer.size()) < answer.size()) return EFI_BUFFER_TOO_SMALL;
  CopyBytes({reinterpret_cast<uint8_t*>(results), size}, answer);
  return EFI_SUCCESS;
}

// Another driver's change of a value is an edit of a setting, noted like the user's own.
EFI_STATUS ChangeCachedData(VariableCache& cache, VariableIndex index, const VariableRecord& record,
                            Bytes value, const char16_t* results) {
  if ((record.flags & kVariableNameValueStore) != 0) return EFI_UNSUPPORTED;
  if (results == nullptr) return EFI_INVALID_PARAMETER;
  value.resize(std::max<size_t>(value.size(), record.size));
  TRY(ConfigToBlockForVariable(value, results));
  return cache.SetWholeVariable(index, value, ChangeNote::Noted);
}

}  // namespace

FormBrowser::FormBrowser(Engine& engine) : protocol_({SendForm, BrowserCallback}, engine) {}

// A session that needs a reset performs it, so there is never an action to request.
EFI_STATUS FormBrowser::SendForm(const EFI_FORM_BROWSER2_PROTOCOL* self,
                                 const EFI_HII_HANDLE* handles, size_t handle_count,
                                 const EFI_GUID* formset, EFI_FORM_ID /*form_id*/,
                                 const EFI_SCREEN_DESCRIPTOR* /*screen*/,
                                 EFI_BROWSER_ACTION_REQUEST* /*action*/) {
  Engine* engine = Protocol::OwnerOf(self);
  if (engine == nullptr) return EFI_INVALID_PARAMETER;
  PostLink& post = engine->post();
  if (post.GraphicalSessionActive()) return RefuseNestedSendForm();
  const ScopeExit forget_changes([engine] { DiscardPackageNotifications(*engine); });
  if (handles == nullptr || handle_count == 0) return EFI_INVALID_PARAMETER;
  post.EnsurePostScreen();

  SendFormRequest request;
  if (formset != nullptr) request.formset = *formset;
  for (EFI_HII_HANDLE handle : std::span(handles, handle_count)) {
    if (GetFormsPackage(handle)) request.handles.push_back(handle);
  }
  if (request.handles.empty()) return EFI_NOT_FOUND;
  return RunSetupOn(*engine, std::move(request));
}

EFI_STATUS FormBrowser::BrowserCallback(const EFI_FORM_BROWSER2_PROTOCOL* self, size_t* size,
                                        char16_t* results, bool retrieve, const EFI_GUID* guid,
                                        const char16_t* name) {
  Engine* engine = Protocol::OwnerOf(self);
  if (engine == nullptr) return EFI_INVALID_PARAMETER;
  const CallbackState& callbacks = engine->callbacks();
  if (!callbacks.form_callback_active && !callbacks.config_access_busy) return EFI_UNSUPPORTED;
  if (size == nullptr || (*size != 0 && results == nullptr)) return EFI_INVALID_PARAMETER;

  const VariableIndex index =
      TRY(ChooseBufferStore(engine->variables(), callbacks.context, guid, name));
  const VariableRecord* record = engine->variables().Find(index);
  if (record == nullptr) return EFI_SUCCESS;
  if ((record->flags & kVariableEfiStore) != 0) return EFI_INVALID_PARAMETER;
  Bytes cached = engine->values().cache.GetCachedVariableCopy(index);
  if (cached.empty()) return EFI_SUCCESS;
  return retrieve
             ? RetrieveCachedData(*engine, *record, cached, *size, results)
             : ChangeCachedData(engine->values().cache, index, *record, std::move(cached), results);
}

void RemoveOtherFormBrowsers() {
  const EFI_GUID& guid = EFI_FORM_BROWSER2_PROTOCOL::kGuid;
  for (EFI_HANDLE handle : uefi::LocateHandles(guid)) {
    if (const Result<void*> browser = uefi::HandleProtocol(handle, guid)) {
      uefi::BootServices().UninstallProtocolInterface(handle, &guid, *browser);
    }
  }
}

EFI_STATUS WriteBrowserVarStore(Engine& engine, ByteView block, const EFI_GUID& guid,
                                const char16_t* name) {
  const auto* browser = TRY(uefi::LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>());
  const Buffer current = TRY(uefi::QuerySized([&](void* text, size_t* size) {
    return browser->BrowserCallback(browser, size, static_cast<char16_t*>(text), true, &guid, name);
  }));
  if (current.empty()) return EFI_SUCCESS;

  const String request = StripConfigValues(String(kAnyHeader) + Utf16FromBytes(current));
  const auto* routing = engine.hii().routing;
  const char16_t* progress = nullptr;
  uefi::PoolPtr<char16_t> response;
  TRY(routing->BlockToConfig(routing, request.c_str(), block.data(), block.size(),
                             uefi::OutPtr(response), &progress));
  size_t size = TerminatedBytes(response.get()).size();
  return browser->BrowserCallback(browser, &size, response.get(), false, &guid, name);
}

}  // namespace vorq::engine
