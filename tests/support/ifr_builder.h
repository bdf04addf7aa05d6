// Writes IFR by hand, malformed IFR included: `Form(1, SuppressIf(EqIdVal(1, 0), Text(5)))`.
#pragma once

#include "base/byte_writer.h"
#include "uefi/abi/hii.h"
#include "uefi/abi/ifr.h"

namespace vorq::ifr {

// A run of opcodes.
struct Code {
  Bytes bytes;

  Code& operator+=(const Code& tail);
  friend Code operator+(Code head, const Code& tail) { return head += tail; }
};

Code OpWithBytes(EFI_IFR_OP op, ByteView fields);

// One opcode whose fields have the sizes of the arguments' types.
template <PlainValue... Fields>
Code Op(EFI_IFR_OP op, const Fields&... fields) {
  ByteWriter writer;
  (writer.Write(fields), ...);
  return OpWithBytes(op, writer.View());
}

// `head`, a single opcode, with its scope bit set; then `body` and an END.
Code Scoped(Code head, const Code& body = {});
// An expression of several opcodes stands in the scope of its first one.
Code Expression(Code opcodes);

struct Question {
  uint16_t id = 0;
  uint16_t store = 0;
  uint16_t offset = 0;
  uint8_t flags = 0;
  uint16_t prompt = 0;
  uint16_t help = 0;
};

template <PlainValue... Fields>
Code QuestionOp(EFI_IFR_OP op, const Question& q, const Fields&... fields) {
  return Op(op, q.prompt, q.help, q.id, q.store, q.offset, q.flags, fields...);
}

Code Checkbox(const Question& question, uint8_t flags = 0);
// `size` is the EFI_IFR_NUMERIC_SIZE field.
Code Numeric(const Question& question, uint8_t size = 0, uint64_t minimum = 0,
             uint64_t maximum = 0xFF, uint64_t step = 1);
Code OneOf(const Question& question, const Code& options);
Code Option(uint16_t string_id, uint8_t value, uint8_t flags = 0);
Code StringQuestion(const Question& question, uint8_t most_characters);
Code Password(const Question& question, uint16_t most_characters);
Code Ref(uint16_t form_id);
Code Text(uint16_t prompt = 0);

template <PlainValue Value>
Code Default(EFI_IFR_TYPE type, const Value& value, uint16_t default_id = 0) {
  return Op(EFI_IFR_DEFAULT_OP, default_id, type, value);
}

Code True();
Code False();
Code Number(uint64_t value);
Code EqIdVal(uint16_t question_id, uint16_t value);
Code SuppressIf(const Code& expression, const Code& body);
Code GrayOutIf(const Code& expression, const Code& body);
Code NoSubmitIf(uint16_t message_id, const Code& expression);

Code VarStore(uint16_t id, const EFI_GUID& guid, std::string_view name, uint16_t size);
Code EfiVarStore(uint16_t id, const EFI_GUID& guid, std::string_view name, uint16_t size);
Code NameValueStore(uint16_t id, const EFI_GUID& guid);

inline constexpr uint16_t kFormsetTitle = 1;
inline constexpr uint16_t kFormTitle = 2;
Code Form(uint16_t form_id, const Code& body = {});
Code Formset(const EFI_GUID& guid, const Code& body,
             const EFI_GUID& first_class = EFI_HII_PLATFORM_SETUP_FORMSET_GUID);

Bytes FormsPackage(const Code& code);

}  // namespace vorq::ifr
