#include "support/ifr_builder.h"

#include "fake/hii.h"
#include "uefi/variable.h"

namespace vorq::ifr {
namespace {

Code WithName(const Code& head, std::string_view name) {
  ByteWriter fields;
  fields.Append(ByteView(head.bytes).subspan(sizeof(EFI_IFR_OP_HEADER)));
  fields.Append(ElementBytes(name)).U8(0);
  return OpWithBytes(EFI_IFR_OP{head.bytes[0]}, fields.View());
}

}  // namespace

Code& Code::operator+=(const Code& tail) {
  Append(bytes, tail.bytes);
  return *this;
}

Code OpWithBytes(EFI_IFR_OP op, ByteView fields) {
  return {ByteWriter().U8(op).U8(sizeof(EFI_IFR_OP_HEADER) + fields.size()).Append(fields).Take()};
}

Code Scoped(Code head, const Code& body) {
  head.bytes[1] |= EFI_IFR_SCOPE_BIT;
  return std::move(head) + body + Op(EFI_IFR_END_OP);
}

Code Expression(Code opcodes) {
  const bool single = (opcodes.bytes[1] & EFI_IFR_LENGTH_MASK) == opcodes.bytes.size();
  return single ? opcodes : Scoped(std::move(opcodes));
}

Code Checkbox(const Question& question, uint8_t flags) {
  return QuestionOp(EFI_IFR_CHECKBOX_OP, question, flags);
}

Code Numeric(const Question& question, uint8_t size, uint64_t minimum, uint64_t maximum,
             uint64_t step) {
  Code code = QuestionOp(EFI_IFR_NUMERIC_OP, question, size);
  for (const uint64_t limit : {minimum, maximum, step}) {
    Append(code.bytes, BytesOf(limit).first(size_t{1} << size));
  }
  code.bytes[1] = code.bytes.size();
  return code;
}

Code OneOf(const Question& question, const Code& options) {
  Code head = Numeric(question);
  head.bytes[0] = EFI_IFR_ONE_OF_OP;
  return Scoped(head, options);
}

Code Option(uint16_t string_id, uint8_t value, uint8_t flags) {
  return Op(EFI_IFR_ONE_OF_OPTION_OP, string_id, flags, EFI_IFR_TYPE_NUM_SIZE_8, value);
}

Code StringQuestion(const Question& question, uint8_t most_characters) {
  return QuestionOp(EFI_IFR_STRING_OP, question, uint8_t{0}, most_characters, uint8_t{0});
}

Code Password(const Question& question, uint16_t most_characters) {
  return QuestionOp(EFI_IFR_PASSWORD_OP, question, uint16_t{0}, most_characters);
}

Code Ref(uint16_t form_id) { return QuestionOp(EFI_IFR_REF_OP, {}, form_id); }
Code Text(uint16_t prompt) { return Op(EFI_IFR_TEXT_OP, prompt, uint16_t{0}, uint16_t{0}); }

Code True() { return Op(EFI_IFR_TRUE_OP); }
Code False() { return Op(EFI_IFR_FALSE_OP); }
Code Number(uint64_t value) { return Op(EFI_IFR_UINT64_OP, value); }
Code EqIdVal(uint16_t question_id, uint16_t value) {
  return Op(EFI_IFR_EQ_ID_VAL_OP, question_id, value);
}

Code SuppressIf(const Code& expression, const Code& body) {
  return Scoped(Op(EFI_IFR_SUPPRESS_IF_OP), Expression(expression) + body);
}

Code GrayOutIf(const Code& expression, const Code& body) {
  return Scoped(Op(EFI_IFR_GRAY_OUT_IF_OP), Expression(expression) + body);
}

Code NoSubmitIf(uint16_t message_id, const Code& expression) {
  return Scoped(Op(EFI_IFR_NO_SUBMIT_IF_OP, message_id), Expression(expression));
}

Code VarStore(uint16_t id, const EFI_GUID& guid, std::string_view name, uint16_t size) {
  return WithName(Op(EFI_IFR_VARSTORE_OP, guid, id, size), name);
}

Code EfiVarStore(uint16_t id, const EFI_GUID& guid, std::string_view name, uint16_t size) {
  return WithName(Op(EFI_IFR_VARSTORE_EFI_OP, id, guid, uefi::kStoredRuntime, size), name);
}

Code NameValueStore(uint16_t id, const EFI_GUID& guid) {
  return Op(EFI_IFR_VARSTORE_NAME_VALUE_OP, id, guid);
}

Code Form(uint16_t form_id, const Code& body) {
  return Scoped(Op(EFI_IFR_FORM_OP, form_id, kFormTitle), body);
}

Code Formset(const EFI_GUID& guid, const Code& body, const EFI_GUID& first_class) {
  constexpr uint8_t kOneClass = 1;
  return Scoped(Op(EFI_IFR_FORM_SET_OP, guid, kFormsetTitle, uint16_t{0}, kOneClass, first_class),
                body);
}

Bytes FormsPackage(const Code& code) { return fake::Package(EFI_HII_PACKAGE_FORMS, code.bytes); }

}  // namespace vorq::ifr
