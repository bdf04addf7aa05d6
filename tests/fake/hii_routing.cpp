#include <algorithm>
#include <bit>

#include "fake/device_path.h"
#include "fake/firmware.h"
#include "fake/handles.h"
#include "fake/hii.h"
#include "fake/pool.h"
#include "fake/variables.h"

namespace vorq::fake {
namespace {

using Routing = const EFI_HII_CONFIG_ROUTING_PROTOCOL;

constexpr unsigned kHexadecimal = 16;

struct Field {
  StringView name;
  StringView value;
};

// The part of a block that an OFFSET and a WIDTH name, and the VALUE that follows them.
struct Element {
  size_t offset = 0;
  size_t width = 0;
  StringView value;
};

std::vector<Field> Fields(StringView text) {
  std::vector<Field> fields;
  for (const StringView piece : Split(text, u'&')) {
    const size_t name_size = std::min(piece.find(u'='), piece.size());
    fields.push_back(
        {piece.substr(0, name_size), piece.substr(std::min(name_size + 1, piece.size()))});
  }
  return fields;
}

Result<Bytes> FromHex(StringView digits) {
  const String even = String(digits.size() % 2, u'0').append(digits);
  Bytes bytes;
  for (size_t i = 0; i < even.size(); i += 2) {
    const auto byte = ParseUnsigned(StringView(even).substr(i, 2), kHexadecimal);
    if (!byte) return EFI_INVALID_PARAMETER;
    bytes.push_back(*byte);
  }
  return bytes;
}

// A value is written as one number, so its last byte comes first.
String ToHexNumber(ByteView bytes) {
  constexpr StringView kDigits = u"0123456789abcdef";
  String digits;
  for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
    digits += {kDigits[*byte / kHexadecimal], kDigits[*byte % kHexadecimal]};
  }
  return digits;
}

Result<Bytes> HeaderField(StringView text, StringView name) {
  for (const Field& field : Fields(text)) {
    if (field.name == name) return FromHex(field.value);
  }
  return EFI_INVALID_PARAMETER;
}

Result<std::vector<Element>> Elements(StringView text) {
  if (!text.starts_with(u"GUID=")) return EFI_INVALID_PARAMETER;
  std::vector<Element> elements;
  for (const auto& [name, value] : Fields(text.substr(0, text.find(u"&GUID=")))) {
    if (name == u"GUID" || name == u"NAME" || name == u"PATH") continue;
    if (name == u"OFFSET") elements.emplace_back();
    if (elements.empty()) return EFI_INVALID_PARAMETER;
    if (name == u"VALUE") {
      elements.back().value = value;
      continue;
    }
    const auto number = ParseUnsigned(value, kHexadecimal);
    if (!number || (name != u"OFFSET" && name != u"WIDTH")) return EFI_INVALID_PARAMETER;
    (name == u"OFFSET" ? elements.back().offset : elements.back().width) = *number;
  }
  return elements;
}

Result<String> Respond(StringView request, ByteView block) {
  const std::vector<Element> elements = TRY(Elements(request));
  auto element = elements.begin();
  String response;
  for (const auto& [name, value] : Fields(request)) {
    response.append(response.empty() ? u"" : u"&").append(name).append(u"=").append(value);
    if (name != u"WIDTH" || element == elements.end()) continue;
    const Result<ByteView> part = Slice(block, element->offset, element->width);
    if (!part) return EFI_DEVICE_ERROR;
    response += u"&VALUE=" + ToHexNumber(*part);
    ++element;
  }
  return response;
}

// Sets `needed` to the size that the block must have.
EFI_STATUS Apply(StringView response, MutableByteView block, size_t& needed) {
  needed = 0;
  for (const Element& element : TRY(Elements(response))) {
    if (element.value.empty()) return EFI_INVALID_PARAMETER;
    Bytes value = TRY(FromHex(element.value));
    std::ranges::reverse(value);
    value.resize(element.width);
    needed = std::max(needed, element.offset + element.width);
    if (const auto part = Slice<uint8_t>(block, element.offset, element.width)) {
      CopyBytes(*part, value);
    }
  }
  return needed > block.size() ? EFI_BUFFER_TOO_SMALL : EFI_SUCCESS;
}

const EFI_HII_CONFIG_ACCESS_PROTOCOL* FindOwner(StringView text) {
  const Bytes wanted = HeaderField(text, u"PATH").ValueOr({});
  const Handles& handles = Firmware::Get().handles();
  for (EFI_HANDLE handle : handles.With(EFI_HII_CONFIG_ACCESS_PROTOCOL::kGuid)) {
    const auto* path = handles.Find<EFI_DEVICE_PATH_PROTOCOL>(handle);
    if (path != nullptr && Ended(NodesOf(path)) == wanted) {
      return handles.Find<EFI_HII_CONFIG_ACCESS_PROTOCOL>(handle);
    }
  }
  return nullptr;
}

Result<Variable> FindVariable(StringView text) {
  const Bytes guid = TRY(HeaderField(text, u"GUID"));
  if (guid.size() != sizeof(EFI_GUID)) return EFI_INVALID_PARAMETER;
  String name = Utf16FromBytes(TRY(HeaderField(text, u"NAME")));
  for (char16_t& character : name) character = std::byteswap(character);
  const Variable* variable = Firmware::Get().variables().Find(name, *ReadAt<EFI_GUID>(guid));
  if (variable == nullptr) return EFI_NOT_FOUND;
  return *variable;
}

// Begins a call, with Progress at the start of the text.
EFI_STATUS Begin(std::string_view service, const char16_t* text, const char16_t** progress) {
  if (progress == nullptr) return EFI_INVALID_PARAMETER;
  *progress = text;
  return Enter(service, TPL_NOTIFY).value_or(text == nullptr ? EFI_INVALID_PARAMETER : EFI_SUCCESS);
}

EFI_STATUS Finish(const char16_t** progress) {
  *progress += StringView(*progress).size();
  return EFI_SUCCESS;
}

EFI_STATUS BlockToConfig(Routing* /*self*/, const char16_t* request, const uint8_t* block,
                         size_t size, char16_t** response, const char16_t** progress) {
  TRY(Begin("Hii.BlockToConfig", request, progress));
  if (block == nullptr || response == nullptr) return EFI_INVALID_PARAMETER;
  *response = Firmware::Get().pool().Copy(TRY(Respond(request, {block, size})));
  return Finish(progress);
}

EFI_STATUS ConfigToBlock(Routing* /*self*/, const char16_t* response, uint8_t* block, size_t* size,
                         const char16_t** progress) {
  TRY(Begin("Hii.ConfigToBlock", response, progress));
  if (size == nullptr) return EFI_INVALID_PARAMETER;
  size_t needed = 0;
  const EFI_STATUS status = Apply(response, {block, block == nullptr ? 0 : *size}, needed);
  if (status == EFI_BUFFER_TOO_SMALL) *size = needed;
  TRY(status);
  *size = needed - 1;  // Success gives the index of the last byte written.
  return Finish(progress);
}

EFI_STATUS ExtractConfig(Routing* self, const char16_t* request, const char16_t** progress,
                         char16_t** results) {
  TRY(Begin("Hii.ExtractConfig", request, progress));
  if (results == nullptr) return EFI_INVALID_PARAMETER;
  if (const auto* owner = FindOwner(request)) {
    return owner->ExtractConfig(owner, request, progress, results);
  }
  const Bytes data = TRY(FindVariable(request)).data;
  String whole = request;
  if (TRY(Elements(request)).empty()) {
    whole += u"&OFFSET=0000&WIDTH=" + ToHexNumber(BytesOf(static_cast<uint16_t>(data.size())));
  }
  const char16_t* ignored = nullptr;
  TRY(BlockToConfig(self, whole.c_str(), data.data(), data.size(), results, &ignored));
  return Finish(progress);
}

EFI_STATUS RouteConfig(Routing* /*self*/, const char16_t* response, const char16_t** progress) {
  TRY(Begin("Hii.RouteConfig", response, progress));
  if (const auto* owner = FindOwner(response)) return owner->RouteConfig(owner, response, progress);
  Variable variable = TRY(FindVariable(response));
  size_t needed = 0;
  TRY(Apply(response, variable.data, needed));
  TRY(Firmware::Get().runtime_services().SetVariable(variable.name.c_str(), &variable.guid,
                                                     variable.attributes, variable.data.size(),
                                                     variable.data.data()));
  return Finish(progress);
}

}  // namespace

EFI_HII_CONFIG_ROUTING_PROTOCOL MakeRoutingProtocol() {
  EFI_HII_CONFIG_ROUTING_PROTOCOL routing = {.ExtractConfig = ExtractConfig,
                                             .RouteConfig = RouteConfig,
                                             .BlockToConfig = BlockToConfig,
                                             .ConfigToBlock = ConfigToBlock};
  FAKE_UNSUPPORTED(routing.ExportConfig);
  FAKE_UNSUPPORTED(routing.GetAltConfig);
  return routing;
}

}  // namespace vorq::fake
