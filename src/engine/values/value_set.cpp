#include "engine/values/value_set.h"

#include <algorithm>

#include "contracts/setup_services.h"

namespace vorq::engine {

ValueSet::ValueSet() = default;
ValueSet::ValueSet(const ValueSet& other) { *this = other; }
ValueSet::~ValueSet() = default;

ValueSet& ValueSet::operator=(const ValueSet& other) {
  if (this == &other) return *this;
  Resize(other.size());
  for (VariableIndex index = 0; index < size(); ++index) Replace(index, other[index]);
  return *this;
}

void ValueSet::Resize(size_t count) {
  values_.resize(count);
  entries_.resize(count);
}

ByteView ValueSet::operator[](VariableIndex index) const {
  return index < size() ? ByteView(values_[index]) : ByteView();
}

MutableByteView ValueSet::Edit(VariableIndex index) {
  return index < size() ? MutableByteView(values_[index]) : MutableByteView();
}

void ValueSet::Replace(VariableIndex index, ByteView value) {
  if (index >= size()) return;
  if (value.size() == values_[index].size()) {
    CopyBytes(values_[index], value);
    return;
  }
  values_[index] = ToVector(value);
  Publish(index);
}

void ValueSet::Write(VariableIndex index, size_t offset, ByteView bytes) {
  if (index >= size()) return;
  const Bytes source = ToVector(bytes);  // They may lie in the value, which is about to move.
  Bytes& value = values_[index];
  value.resize(std::max(value.size(), offset + source.size()));
  CopyBytes(MutableByteView(value).subspan(offset), source);
  Publish(index);
}

const VariableCacheEntry* ValueSet::entries() const { return exists() ? entries_.data() : nullptr; }

void ValueSet::Publish(VariableIndex index) {
  Bytes& value = values_[index];
  entries_[index] = {value.empty() ? nullptr : value.data(), value.size()};
}

}  // namespace vorq::engine
