#pragma once

#include <vector>

#include "base/bytes.h"
#include "engine/variable_index.h"

namespace vorq {
struct VariableCacheEntry;
}

namespace vorq::engine {

// One value for each variable: the cache, or a set of defaults. An empty value is none.
class ValueSet {
 public:
  ValueSet();
  ValueSet(const ValueSet& other);
  ValueSet& operator=(const ValueSet& other);
  ~ValueSet();

  // False before the set is built and after it was released.
  bool exists() const { return !values_.empty(); }
  size_t size() const { return values_.size(); }
  void Resize(size_t count);

  // Empty beyond the set.
  ByteView operator[](VariableIndex index) const;
  MutableByteView Edit(VariableIndex index);

  // A value that keeps its size keeps its address, which other drivers may hold.
  void Replace(VariableIndex index, ByteView value);
  // Grows the value with zeros when the bytes end beyond it.
  void Write(VariableIndex index, size_t offset, ByteView bytes);

  // The set as other drivers see it; null when it does not exist.
  const VariableCacheEntry* entries() const;

 private:
  void Publish(VariableIndex index);

  std::vector<Bytes> values_;
  std::vector<VariableCacheEntry> entries_;
};

}  // namespace vorq::engine
