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
  const String name(key.name);
  const auto set = [&](uint32_t with, ByteView value) {
    return RuntimeServices().SetVariable(name.c_str(), &key.vendor, with, value.size(),
                                         value.data());
  };
  const EFI_STATUS status = set(attributes, data);
  const bool is_volatile = attributes != 0 && (attributes & EFI_VARIABLE_NON_VOLATILE) == 0;
  if (status != EFI_INVALID_PARAMETER || !is_volatile) return status;
  // An operating system has planted a lasting namesake, which would be read in place of ours.
  const Result<Variable> planted = ReadVariable(key);
  if (!planted || planted->attributes != kStoredRuntime) return status;
  TRY(set(0, {}));
  return set(attributes, data);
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
