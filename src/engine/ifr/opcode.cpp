#include "engine/ifr/opcode.h"

namespace vorq::engine {

uint64_t Opcode::Number(size_t offset, size_t width) const {
  const ByteView field = BytesFrom(offset);
  return LoadUnsigned(field.first(std::min(width, field.size())));
}

Opcode Opcode::ScopeEnd() const {
  if (!opens_scope()) return *this;
  Opcode last = *this;
  for (const Opcode inner : scope()) last = inner;
  return last.Next();
}

Opcode Opcode::FindInScope(EFI_IFR_OP wanted) const {
  for (const Opcode inner : scope()) {
    if (inner.op() == wanted) return inner;
  }
  return {};
}

}  // namespace vorq::engine
