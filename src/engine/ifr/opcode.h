#pragma once

#include <algorithm>

#include "base/bytes.h"
#include "uefi/abi/ifr.h"

namespace vorq::engine {

// A position in IFR byte code, which it does not own. It is null past the end of the code and at a
// malformed opcode, and fields that an opcode is too short to hold read as zero, so no walk over
// another driver's forms can leave them.
class Opcode {
 public:
  Opcode() = default;
  // The opcode at the start of `code`.
  explicit Opcode(ByteView code) {
    if (code.size() < kHeaderSize) return;
    const size_t length = code[1] & EFI_IFR_LENGTH_MASK;
    if (length >= kHeaderSize && length <= code.size()) code_ = code;
  }

  explicit operator bool() const { return !code_.empty(); }
  bool operator==(const Opcode& other) const { return code_.data() == other.code_.data(); }
  bool IsBefore(const Opcode& other) const { return code_.data() < other.code_.data(); }

  EFI_IFR_OP op() const { return code_.empty() ? EFI_IFR_OP{} : EFI_IFR_OP{code_[0]}; }
  size_t length() const { return code_.empty() ? 0 : code_[1] & EFI_IFR_LENGTH_MASK; }
  bool opens_scope() const { return !code_.empty() && (code_[1] & EFI_IFR_SCOPE_BIT) != 0; }
  ByteView bytes() const { return code_.first(length()); }
  // The bytes from this opcode up to a later one; with a null `end`, to the end of the code.
  ByteView BytesUpTo(const Opcode& end) const {
    return end ? code_.first(static_cast<size_t>(end.code_.data() - code_.data())) : code_;
  }

  // The field of type T at `offset`.
  template <typename T>
  T At(size_t offset) const {
    T field{};
    CopyBytes(MutableBytesOf(field), BytesFrom(offset));
    return field;
  }
  // The whole opcode as one of the EFI_IFR_* structures.
  template <typename T>
  T As() const {
    return At<T>(0);
  }
  // The only field of an opcode that has just one.
  template <typename T>
  T Operand() const {
    return At<T>(kHeaderSize);
  }
  ByteView BytesFrom(size_t offset) const { return bytes().subspan(std::min(offset, length())); }
  // A little-endian number of up to eight bytes.
  uint64_t Number(size_t offset, size_t width) const;

  Opcode Next() const { return Opcode(code_.subspan(length())); }
  // The END of this opcode's scope; the opcode itself when it opens none.
  Opcode ScopeEnd() const;
  // The next opcode on the same level.
  Opcode AfterScope() const { return ScopeEnd().Next(); }

  // Iterates over every opcode nested in one scope, at any depth, without the closing END.
  class Scope;
  Scope scope() const;
  // The first opcode of a kind in this one's scope, or null.
  Opcode FindInScope(EFI_IFR_OP wanted) const;

 private:
  static constexpr size_t kHeaderSize = sizeof(EFI_IFR_OP_HEADER);

  ByteView code_;  // From this opcode to the end of the code.
};

class Opcode::Scope {
 public:
  struct End {};

  explicit Scope(Opcode opener) : current_(opener) { ++*this; }

  Scope begin() const { return *this; }
  static End end() { return {}; }
  bool operator!=(End) const { return depth_ > 0 && current_; }
  Opcode operator*() const { return current_; }
  void operator++() {
    if (current_.opens_scope()) ++depth_;
    current_ = current_.Next();
    if (current_.op() == EFI_IFR_END_OP) --depth_;
  }

 private:
  Opcode current_;
  ptrdiff_t depth_ = 0;
};

inline Opcode::Scope Opcode::scope() const { return Scope(*this); }

}  // namespace vorq::engine
