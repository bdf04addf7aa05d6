#include "engine/config_routing.h"

#include "base/scope.h"
#include "contracts/config_string.h"
#include "engine/engine.h"
#include "engine/forms/callback_state.h"
#include "engine/forms/hii_packages.h"
#include "engine/forms/records.h"
#include "engine/forms/variable_table.h"
#include "engine/hii_context.h"
#include "engine/hii_strings.h"
#include "uefi/device_path.h"
#include "uefi/pool.h"

namespace vorq::engine {
namespace {

// A network driver's store that must never be written back.
constexpr StringView kUndiDataName = u"UndiNVData";
constexpr EFI_GUID kUndiDataGuid = "A31ABB16-C627-475B-988E-7EE0776740F3"_guid;

bool IsNameValueStore(const VariableRecord& record) {
  return (record.flags & kVariableNameValueStore) != 0;
}

template <typename Protocol>
Result<String> Extract(CallbackState& callbacks, Protocol& source, const String& request) {
  const ScopedValue busy(callbacks.config_access_busy, true);
  const char16_t* progress = nullptr;
  uefi::PoolPtr<char16_t> response;
  TRY(source.ExtractConfig(&source, request.c_str(), &progress, uefi::OutPtr(response)));
  if (!response) return EFI_NOT_FOUND;
  return String(response.get());
}

EFI_STATUS Route(Engine& engine, const String& configuration) {
  const ScopedValue busy(engine.callbacks().config_access_busy, true);
  const char16_t* progress = nullptr;
  EFI_HII_CONFIG_ROUTING_PROTOCOL* routing = engine.hii().routing;
  return routing->RouteConfig(routing, configuration.c_str(), &progress);
}

// The routing protocol would look for the name among the buffer stores, so the owner is asked.
Result<Bytes> ExtractNamedValue(CallbackState& callbacks, const VariableRecord& record,
                                const String& header, size_t width) {
  const String name(NameOf(record));
  const String response =
      TRY(Extract(callbacks, *TRY(GetFormOwner(record.hii_handle)), header + u"&" + name));
  TRY(ValidateConfigString(response, ConfigStyle::NameValue));
  const std::optional<StringView> digits = FindConfigValue(response, name);
  if (!digits) return EFI_NOT_FOUND;
  return DecodeConfigValueSized(*digits, width);
}

Result<Bytes> ExtractBlock(Engine& engine, const String& header, size_t offset, size_t width) {
  const String response = TRY(
      Extract(engine.callbacks(), *engine.hii().routing, AppendOffsetWidth(header, offset, width)));
  TRY(ValidateConfigString(response, ConfigStyle::Block));
  return DecodeConfigValue(FindConfigValue(response, u"VALUE").value_or(u""), width);
}

}  // namespace

Result<String> GetConfigHeader(const VariableRecord& record) {
  if (record.hii_handle == nullptr) return EFI_NOT_FOUND;
  const auto path = TRY(uefi::DevicePath::OfHandle(TRY(GetPackageDriver(record.hii_handle))));
  return BuildConfigHeader(record.vendor_guid, NameOf(record), path.View());
}

Result<Bytes> ExtractVarStoreConfig(Engine& engine, const VariableRecord& record, size_t offset,
                                    size_t width) {
  if (width == 0) return EFI_NOT_FOUND;
  const String header = TRY(GetConfigHeader(record));
  CallbackState& callbacks = engine.callbacks();
  const ScopedValue context(callbacks.context, {record.hii_handle, 0});
  return IsNameValueStore(record) ? ExtractNamedValue(callbacks, record, header, width)
                                  : ExtractBlock(engine, header, offset, width);
}

EFI_STATUS RouteVariableConfig(Engine& engine, const VariableRecord& record, ByteView value) {
  if (NameOf(record) == kUndiDataName && record.vendor_guid == kUndiDataGuid) return EFI_SUCCESS;
  const String header = TRY(GetConfigHeader(record));
  if (IsNameValueStore(record)) {
    return Route(engine,
                 header + u"&" + String(NameOf(record)) + u"=" + ValueToHexText(value) + u"&");
  }
  return Route(engine, AppendOffsetWidth(header, 0, value.size()) + u"&VALUE=" +
                           BufferToHexTextReversed(value));
}

EFI_STATUS RouteActionConfig(Engine& engine, const ControlRecord& control) {
  const Opcode action = control.question;
  if (!action) return EFI_UNSUPPORTED;
  if (action.op() != EFI_IFR_ACTION_OP || action.length() != sizeof(EFI_IFR_ACTION)) {
    return EFI_SUCCESS;
  }
  const StringId id = action.As<EFI_IFR_ACTION>().QuestionConfig;
  const String configuration = id == 0 ? u"" : GetHiiString(control.hii_handle, id).value_or(u"");
  return configuration.empty() ? EFI_SUCCESS : Route(engine, configuration);
}

Result<String> BlockToConfigForVariable(Engine& engine, const VariableRecord& record,
                                        ByteView block) {
  if (IsNameValueStore(record)) return EFI_UNSUPPORTED;
  Bytes whole = ToVector(block);
  whole.resize(record.size);
  const String request = AppendOffsetWidth(TRY(GetConfigHeader(record)), 0, whole.size());
  const char16_t* progress = nullptr;
  uefi::PoolPtr<char16_t> response;
  EFI_HII_CONFIG_ROUTING_PROTOCOL* routing = engine.hii().routing;
  TRY(routing->BlockToConfig(routing, request.c_str(), whole.data(), whole.size(),
                             uefi::OutPtr(response), &progress));
  return String(response.get());
}

}  // namespace vorq::engine
