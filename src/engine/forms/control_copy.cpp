#include "engine/forms/control_copy.h"

#include "base/byte_writer.h"
#include "engine/forms/conditions.h"
#include "engine/ifr/readers.h"

namespace vorq::engine {
namespace {

// The flags of an option repeat the size of its value.
constexpr uint8_t kOptionFlags = EFI_IFR_TYPE_NUM_SIZE_16;

bool HasCondition(const ControlRecord& control) {
  return control.condition && control.condition.IsBefore(control.question);
}

// Where the byte code that the control needs starts.
Opcode FirstOpcode(const ControlRecord& control) {
  return HasCondition(control) ? control.condition : control.question;
}

// `code` starts as the control's present code does, up to its question.
void Adopt(ControlRecord& copy, Bytes code) {
  const size_t question_offset = FirstOpcode(copy).BytesUpTo(copy.question).size();
  copy.code = std::make_shared<const Bytes>(std::move(code));
  copy.condition = question_offset != 0 ? Opcode(*copy.code) : Opcode();
  copy.question = Opcode(ByteView(*copy.code).subspan(question_offset));
}

void PatchField(ControlRecord& copy, Opcode opcode, size_t offset, uint16_t value) {
  if (!copy.question || offset + sizeof(value) > opcode.length()) return;
  const Opcode first = FirstOpcode(copy);
  Bytes code = ToVector(first.BytesUpTo(copy.question.AfterScope()));
  WriteAt(code, first.BytesUpTo(opcode).size() + offset, value);
  Adopt(copy, std::move(code));
}

void PatchQuestion(ControlRecord& copy, size_t offset, uint16_t value) {
  if (IsQuestion(copy.question)) PatchField(copy, copy.question, offset, value);
}

}  // namespace

void SetControlPrompt(ControlRecord& copy, uint16_t string_id) {
  copy.prompt_id = string_id;
  PatchQuestion(copy, offsetof(EFI_IFR_QUESTION, Prompt), string_id);
}

void SetControlHelp(ControlRecord& copy, uint16_t string_id) {
  copy.help_id = string_id;
  PatchQuestion(copy, offsetof(EFI_IFR_QUESTION, Help), string_id);
}

void SetControlVarOffset(ControlRecord& copy, uint16_t offset) {
  copy.var_offset = offset;
  PatchQuestion(copy, offsetof(EFI_IFR_QUESTION, VarStoreInfo), offset);
}

void SetControlEqIdValue(Engine& engine, ControlRecord& copy, uint16_t value) {
  if (const std::optional<EqIdCondition> condition = FindEqIdCondition(engine, copy)) {
    PatchField(copy, condition->opcode, GetEqIdValueOffset(condition->opcode), value);
  }
}

void SetControlOptions(ControlRecord& copy, std::span<const ControlOption> options,
                       std::optional<size_t> default_position) {
  if (!copy.question) return;
  ByteWriter code;
  code.Append(FirstOpcode(copy).BytesUpTo(copy.question));
  code.U8(copy.question.op()).U8(copy.question.length() | EFI_IFR_SCOPE_BIT);
  code.Append(copy.question.BytesFrom(sizeof(EFI_IFR_OP_HEADER)));
  for (size_t position = 0; position < options.size(); ++position) {
    EFI_IFR_ONE_OF_OPTION option{
        .Header = {EFI_IFR_ONE_OF_OPTION_OP, sizeof(option) + sizeof(uint16_t)},
        .Option = options[position].string_id,
        .Flags = kOptionFlags,
        .Type = EFI_IFR_TYPE_NUM_SIZE_16};
    if (position == default_position) option.Flags |= EFI_IFR_OPTION_DEFAULT;
    code.Write(option).U16(options[position].value);
  }
  code.Write(EFI_IFR_OP_HEADER{EFI_IFR_END_OP, sizeof(EFI_IFR_OP_HEADER)});
  Adopt(copy, code.Take());
}

}  // namespace vorq::engine
