#include "uefi/variable.h"

#include "uefi/firmware.h"
#include "uefi/sized_query.h"

namespace vorq::uefi {
namespace {

constexpr size_t kUsualNameLength = 64;

// Replaces the name and the vendor with those of the next variable.
EFI_STATUS NextVariableName(std::vector<char16_t>& name, EFI_GUID& vendor) {
  size_t size = ElementBytes(name).size();
  const EFI_STATUS status = RuntimeServices().GetNextVariableName(&size, name.data(), &vendor);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  name.resize(size / sizeof(char16_t) + 1);
  return RuntimeServices().GetNextVariableName(&size, name.data(), &vendor);
}

}  // namespace

Result<Variable> ReadVariable(const VariableKey& key) {
  const String name(key.name);
  uint32_t attributes = 0;
  const Buffer data = TRY(QuerySized([&](void* buffer, size_t* size) {
    return RuntimeServices().GetVariable(name.c_str(), &key.vendor, &attributes, size, buffer);
  }));
  return Variable{ToVector(data), attributes};
}

Result<Bytes> GetVariableCopy(const VariableKey& key) { return TRY(ReadVariable(key)).data; }

EFI_STATUS WriteVariable(const VariableKey& key, uint32_t attributes, ByteView data) {
  return RuntimeServices().SetVariable(String(key.name).c_str(), &key.vendor, attributes,
                                       data.size(), data.data());
}

EFI_STATUS DeleteVariable(const VariableKey& key) { return WriteVariable(key, 0, {}); }

std::vector<String> ListVariables(const EFI_GUID& vendor) {
  std::vector<String> names;
  std::vector<char16_t> name(kUsualNameLength);
  EFI_GUID name_vendor = {};
  while (Succeeded(NextVariableName(name, name_vendor))) {
    if (name_vendor == vendor) names.emplace_back(FieldText(name));
  }
  return names;
}

}  // namespace vorq::uefi
