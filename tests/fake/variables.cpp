/*
 * Keeps variables in a vector whose order is also the order of enumeration. The test's own calls
 * change it directly, while SetVariable checks its arguments, builds the complete new value and
 * leaves size limits, deletion and logging to Store. A variable is identified by name and GUID
 * together.
 */
#include "fake/variables.h"

#include <algorithm>

#include "fake/service.h"

namespace vorq::fake {
namespace {

constexpr uint32_t kAppendWrite = 0x40;

bool IsStored(const Variable& variable) {
  return (variable.attributes & EFI_VARIABLE_NON_VOLATILE) != 0;
}

size_t StoredSize(const Variable* variable) {
  // Volatile variables take no room in flash, and empty data means a deletion.
  if (variable == nullptr || !IsStored(*variable) || variable->data.empty()) return 0;
  return ElementBytes(variable->name).size() + variable->data.size();
}

}  // namespace

void Variables::Put(StringView name, const EFI_GUID& guid, Bytes data, uint32_t attributes) {
  Variable variable{String(name), guid, attributes, std::move(data)};
  const Variable* old = Find(name, guid);
  if (old == nullptr) return variables_.push_back(std::move(variable));
  // Replacing in place keeps the variable's position, so an enumeration under way neither skips
  // nor repeats it.
  variables_[old - variables_.data()] = std::move(variable);
}

void Variables::Erase(StringView name, const EFI_GUID& guid) {
  if (const Variable* old = Find(name, guid)) {
    variables_.erase(variables_.begin() + (old - variables_.data()));
  }
}

// The pointer leads into the vector, so it is good only until the next Put, Erase or PowerCycle.
const Variable* Variables::Find(StringView name, const EFI_GUID& guid) const {
  for (const Variable& variable : variables_) {
    if (variable.name == name && variable.guid == guid) return &variable;
  }
  return nullptr;
}

std::optional<Bytes> Variables::Data(StringView name, const EFI_GUID& guid) const {
  const Variable* variable = Find(name, guid);
  return variable == nullptr ? std::nullopt : std::optional(variable->data);
}

void Variables::Protect(StringView name, const EFI_GUID& guid) {
  protected_.emplace_back(name, guid);
}

void Variables::PowerCycle() {
  std::erase_if(variables_, [](const Variable& variable) { return !IsStored(variable); });
  protected_.clear();
}

EFI_STATUS Variables::GetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes,
                                  size_t* size, void* data) const {
  if (name == nullptr || guid == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  const Variable* variable = Find(name, *guid);
  if (variable == nullptr) return EFI_NOT_FOUND;
  // Attributes are answered even when the buffer turns out too small.
  if (attributes != nullptr) *attributes = variable->attributes;
  return CopyOut(variable->data, size, data);
}

EFI_STATUS Variables::GetNextVariableName(size_t* size, char16_t* name, EFI_GUID* guid) const {
  if (size == nullptr || name == nullptr || guid == nullptr) return EFI_INVALID_PARAMETER;
  size_t next = 0;
  // An empty name asks for the first variable. With A and B stored, the empty name gives A, A
  // gives B, and B gives EFI_NOT_FOUND. Because the previous name is looked up, erasing that
  // variable midway makes the next call invalid.
  if (*name != 0) {
    const Variable* current = Find(name, *guid);
    if (current == nullptr) return EFI_INVALID_PARAMETER;
    next = current - variables_.data() + 1;
  }
  if (next == variables_.size()) return EFI_NOT_FOUND;
  TRY(CopyOut(TerminatedBytes(variables_[next].name), size, name));
  *guid = variables_[next].guid;
  return EFI_SUCCESS;
}

EFI_STATUS Variables::SetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes,
                                  size_t size, const void* data) {
  if (name == nullptr || *name == 0 || guid == nullptr || (size != 0 && data == nullptr)) {
    return EFI_INVALID_PARAMETER;
  }
  const bool append = (attributes & kAppendWrite) != 0;
  // The append bit is an instruction and not a property, so it is not kept. 0x47 becomes 7 and can
  // then be compared with the attributes of the old variable.
  Variable variable{name, *guid, attributes & ~kAppendWrite};
  // Zero attributes are let through, as they ask for a deletion.
  if (attributes != 0 && (attributes & EFI_VARIABLE_BOOTSERVICE_ACCESS) == 0) {
    return EFI_INVALID_PARAMETER;
  }
  if (std::ranges::count(protected_, std::pair(variable.name, *guid)) != 0) {
    return EFI_WRITE_PROTECTED;
  }
  const Variable* old = Find(name, *guid);
  if (old != nullptr && attributes != 0 && variable.attributes != old->attributes) {
    return EFI_INVALID_PARAMETER;
  }
  // Must come before Store, which would take empty data for a deletion.
  if (append && size == 0) return EFI_SUCCESS;
  if (append && old != nullptr) variable.data = old->data;
  // With zero attributes the data stays empty whatever was passed, so Store deletes the variable.
  if (attributes != 0) Append(variable.data, ViewOf(data, size));
  return Store(std::move(variable));
}

size_t Variables::Used() const {
  size_t used = 0;
  for (const Variable& variable : variables_) used += StoredSize(&variable);
  return used;
}

EFI_STATUS Variables::Store(Variable variable) {
  const Variable* old = Find(variable.name, variable.guid);
  if (variable.data.empty()) {
    if (old == nullptr) return EFI_NOT_FOUND;
    Erase(variable.name, variable.guid);
  } else {
    if (variable.data.size() > max_variable_size) return EFI_INVALID_PARAMETER;
    // Flash holds the old copy until the new one is complete, unless nothing changes.
    const bool unchanged = old != nullptr && *old == variable;
    // Used() still includes the old copy. With a capacity of 100, 60 in use and a new version of
    // 45, the write is refused even if the old version held 30 of those 60.
    if (!unchanged && IsStored(variable) && Used() + StoredSize(&variable) > capacity_) {
      return EFI_OUT_OF_RESOURCES;
    }
    // Passes the data as a copy, since the variable itself is moved into the log below.
    Put(variable.name, variable.guid, variable.data, variable.attributes);
  }
  // Refused writes have returned by now, so the log holds successes only.
  writes.push_back(std::move(variable));
  return EFI_SUCCESS;
}

}  // namespace vorq::fake
