// The Internal Forms Representation: the byte code of HII forms packages.
#pragma once

#include <cstdint>

#include "base/guid.h"

enum EFI_IFR_OP : uint8_t {
  EFI_IFR_FORM_OP = 0x01,
  EFI_IFR_SUBTITLE_OP = 0x02,
  EFI_IFR_TEXT_OP = 0x03,
  EFI_IFR_IMAGE_OP = 0x04,
  EFI_IFR_ONE_OF_OP = 0x05,
  EFI_IFR_CHECKBOX_OP = 0x06,
  EFI_IFR_NUMERIC_OP = 0x07,
  EFI_IFR_PASSWORD_OP = 0x08,
  EFI_IFR_ONE_OF_OPTION_OP = 0x09,
  EFI_IFR_SUPPRESS_IF_OP = 0x0A,
  EFI_IFR_LOCKED_OP = 0x0B,
  EFI_IFR_ACTION_OP = 0x0C,
  EFI_IFR_RESET_BUTTON_OP = 0x0D,
  EFI_IFR_FORM_SET_OP = 0x0E,
  EFI_IFR_REF_OP = 0x0F,
  EFI_IFR_NO_SUBMIT_IF_OP = 0x10,
  EFI_IFR_INCONSISTENT_IF_OP = 0x11,
  EFI_IFR_EQ_ID_VAL_OP = 0x12,
  EFI_IFR_EQ_ID_ID_OP = 0x13,
  EFI_IFR_EQ_ID_VAL_LIST_OP = 0x14,
  EFI_IFR_AND_OP = 0x15,
  EFI_IFR_OR_OP = 0x16,
  EFI_IFR_NOT_OP = 0x17,
  EFI_IFR_RULE_OP = 0x18,
  EFI_IFR_GRAY_OUT_IF_OP = 0x19,
  EFI_IFR_DATE_OP = 0x1A,
  EFI_IFR_TIME_OP = 0x1B,
  EFI_IFR_STRING_OP = 0x1C,
  EFI_IFR_REFRESH_OP = 0x1D,
  EFI_IFR_DISABLE_IF_OP = 0x1E,
  EFI_IFR_ANIMATION_OP = 0x1F,
  EFI_IFR_TO_LOWER_OP = 0x20,
  EFI_IFR_TO_UPPER_OP = 0x21,
  EFI_IFR_MAP_OP = 0x22,
  EFI_IFR_ORDERED_LIST_OP = 0x23,
  EFI_IFR_VARSTORE_OP = 0x24,
  EFI_IFR_VARSTORE_NAME_VALUE_OP = 0x25,
  EFI_IFR_VARSTORE_EFI_OP = 0x26,
  EFI_IFR_VARSTORE_DEVICE_OP = 0x27,
  EFI_IFR_VERSION_OP = 0x28,
  EFI_IFR_END_OP = 0x29,
  EFI_IFR_MATCH_OP = 0x2A,
  EFI_IFR_GET_OP = 0x2B,
  EFI_IFR_SET_OP = 0x2C,
  EFI_IFR_READ_OP = 0x2D,
  EFI_IFR_WRITE_OP = 0x2E,
  EFI_IFR_EQUAL_OP = 0x2F,
  EFI_IFR_NOT_EQUAL_OP = 0x30,
  EFI_IFR_GREATER_THAN_OP = 0x31,
  EFI_IFR_GREATER_EQUAL_OP = 0x32,
  EFI_IFR_LESS_THAN_OP = 0x33,
  EFI_IFR_LESS_EQUAL_OP = 0x34,
  EFI_IFR_BITWISE_AND_OP = 0x35,
  EFI_IFR_BITWISE_OR_OP = 0x36,
  EFI_IFR_BITWISE_NOT_OP = 0x37,
  EFI_IFR_SHIFT_LEFT_OP = 0x38,
  EFI_IFR_SHIFT_RIGHT_OP = 0x39,
  EFI_IFR_ADD_OP = 0x3A,
  EFI_IFR_SUBTRACT_OP = 0x3B,
  EFI_IFR_MULTIPLY_OP = 0x3C,
  EFI_IFR_DIVIDE_OP = 0x3D,
  EFI_IFR_MODULO_OP = 0x3E,
  EFI_IFR_RULE_REF_OP = 0x3F,
  EFI_IFR_QUESTION_REF1_OP = 0x40,
  EFI_IFR_QUESTION_REF2_OP = 0x41,
  EFI_IFR_UINT8_OP = 0x42,
  EFI_IFR_UINT16_OP = 0x43,
  EFI_IFR_UINT32_OP = 0x44,
  EFI_IFR_UINT64_OP = 0x45,
  EFI_IFR_TRUE_OP = 0x46,
  EFI_IFR_FALSE_OP = 0x47,
  EFI_IFR_TO_UINT_OP = 0x48,
  EFI_IFR_TO_STRING_OP = 0x49,
  EFI_IFR_TO_BOOLEAN_OP = 0x4A,
  EFI_IFR_MID_OP = 0x4B,
  EFI_IFR_FIND_OP = 0x4C,
  EFI_IFR_TOKEN_OP = 0x4D,
  EFI_IFR_STRING_REF1_OP = 0x4E,
  EFI_IFR_STRING_REF2_OP = 0x4F,
  EFI_IFR_CONDITIONAL_OP = 0x50,
  EFI_IFR_QUESTION_REF3_OP = 0x51,
  EFI_IFR_ZERO_OP = 0x52,
  EFI_IFR_ONE_OP = 0x53,
  EFI_IFR_ONES_OP = 0x54,
  EFI_IFR_UNDEFINED_OP = 0x55,
  EFI_IFR_LENGTH_OP = 0x56,
  EFI_IFR_DUP_OP = 0x57,
  EFI_IFR_THIS_OP = 0x58,
  EFI_IFR_SPAN_OP = 0x59,
  EFI_IFR_VALUE_OP = 0x5A,
  EFI_IFR_DEFAULT_OP = 0x5B,
  EFI_IFR_DEFAULTSTORE_OP = 0x5C,
  EFI_IFR_FORM_MAP_OP = 0x5D,
  EFI_IFR_CATENATE_OP = 0x5E,
  EFI_IFR_GUID_OP = 0x5F,
  EFI_IFR_SECURITY_OP = 0x60,
  EFI_IFR_MODAL_TAG_OP = 0x61,
  EFI_IFR_REFRESH_ID_OP = 0x62,
  EFI_IFR_WARNING_IF_OP = 0x63,
  EFI_IFR_MATCH2_OP = 0x64,
};

enum EFI_IFR_TYPE : uint8_t {
  EFI_IFR_TYPE_NUM_SIZE_8 = 0,
  EFI_IFR_TYPE_NUM_SIZE_16 = 1,
  EFI_IFR_TYPE_NUM_SIZE_32 = 2,
  EFI_IFR_TYPE_NUM_SIZE_64 = 3,
  EFI_IFR_TYPE_BOOLEAN = 4,
  EFI_IFR_TYPE_TIME = 5,
  EFI_IFR_TYPE_DATE = 6,
  EFI_IFR_TYPE_STRING = 7,
  EFI_IFR_TYPE_OTHER = 8,
  EFI_IFR_TYPE_UNDEFINED = 9,
  EFI_IFR_TYPE_ACTION = 10,
  EFI_IFR_TYPE_BUFFER = 11,
  EFI_IFR_TYPE_REF = 12,
};

// The second byte of every opcode.
inline constexpr uint8_t EFI_IFR_LENGTH_MASK = 0x7F;
inline constexpr uint8_t EFI_IFR_SCOPE_BIT = 0x80;

// Question flags.
inline constexpr uint8_t EFI_IFR_FLAG_READ_ONLY = 0x01;
inline constexpr uint8_t EFI_IFR_FLAG_CALLBACK = 0x04;
inline constexpr uint8_t EFI_IFR_FLAG_RESET_REQUIRED = 0x10;

// Flags of the single kinds of question.
inline constexpr uint8_t EFI_IFR_NUMERIC_SIZE = 0x03;
inline constexpr uint8_t EFI_IFR_CHECKBOX_DEFAULT = 0x01;
inline constexpr uint8_t EFI_IFR_CHECKBOX_DEFAULT_MFG = 0x02;
inline constexpr uint8_t EFI_IFR_OPTION_DEFAULT = 0x10;
inline constexpr uint8_t EFI_IFR_OPTION_DEFAULT_MFG = 0x20;
inline constexpr uint8_t EFI_QF_DATE_TIME_STORAGE = 0x30;
inline constexpr uint8_t EFI_QF_DATE_TIME_STORAGE_CLOCK = 0x10;

inline constexpr EFI_GUID EFI_HII_PLATFORM_SETUP_FORMSET_GUID =
    "93039971-8545-4B04-B45E-32EB8326040E"_guid;
inline constexpr EFI_GUID EFI_HII_DRIVER_HEALTH_FORMSET_GUID =
    "F22FC20C-8CF4-45EB-8E06-AD4E50B95DD3"_guid;
inline constexpr EFI_GUID EFI_HII_STANDARD_FORM_GUID = "3BD2F4EC-E524-46E4-A9D8-510117425562"_guid;

// Opcodes end early when their last fields are optional, so the structures give the longest form.
#pragma pack(push, 1)

struct EFI_IFR_OP_HEADER {
  EFI_IFR_OP OpCode;
  uint8_t LengthAndScope;
};

struct EFI_IFR_STATEMENT {
  EFI_IFR_OP_HEADER Header;
  uint16_t Prompt;
  uint16_t Help;
};

struct EFI_IFR_QUESTION {
  EFI_IFR_OP_HEADER Header;
  uint16_t Prompt;
  uint16_t Help;
  uint16_t QuestionId;
  uint16_t VarStoreId;
  uint16_t VarStoreInfo;  // An offset, or the string id of a name.
  uint8_t Flags;
};

struct EFI_IFR_FORM_SET {
  EFI_IFR_OP_HEADER Header;
  EFI_GUID Guid;
  uint16_t FormSetTitle;
  uint16_t Help;
  uint8_t Flags;
  EFI_GUID FirstClassGuid;
};

struct EFI_IFR_FORM {
  EFI_IFR_OP_HEADER Header;
  uint16_t FormId;
  uint16_t FormTitle;
};

// One or more EFI_IFR_FORM_MAP_METHODs follow.
struct EFI_IFR_FORM_MAP {
  EFI_IFR_OP_HEADER Header;
  uint16_t FormId;
};

struct EFI_IFR_FORM_MAP_METHOD {
  uint16_t MethodTitle;
  EFI_GUID MethodIdentifier;
};

struct EFI_IFR_TEXT {
  EFI_IFR_STATEMENT Statement;
  uint16_t TextTwo;
};

// The layout of CHECKBOX, DATE and TIME, and the head of ONE_OF and NUMERIC, whose minimum, maximum
// and step follow in the size that the flags give.
struct EFI_IFR_FLAGGED_QUESTION {
  EFI_IFR_QUESTION Question;
  uint8_t Flags;
};

struct EFI_IFR_PASSWORD {
  EFI_IFR_QUESTION Question;
  uint16_t MinSize;
  uint16_t MaxSize;
};

struct EFI_IFR_STRING {
  EFI_IFR_QUESTION Question;
  uint8_t MinSize;
  uint8_t MaxSize;
  uint8_t Flags;
};

struct EFI_IFR_ORDERED_LIST {
  EFI_IFR_QUESTION Question;
  uint8_t MaxContainers;
  uint8_t Flags;
};

struct EFI_IFR_ACTION {
  EFI_IFR_QUESTION Question;
  uint16_t QuestionConfig;
};

// REF ends after FormId, REF2 after QuestionId, REF3 after FormSetId; REF5 is the question alone.
struct EFI_IFR_REF4 {
  EFI_IFR_QUESTION Question;
  uint16_t FormId;
  uint16_t QuestionId;
  EFI_GUID FormSetId;
  uint16_t DevicePath;
};

// The value of a REF5 question.
struct EFI_HII_REF {
  uint16_t QuestionId;
  uint16_t FormId;
  EFI_GUID FormSetGuid;
  uint16_t DevicePath;
};

struct EFI_HII_TIME {
  uint8_t Hour;
  uint8_t Minute;
  uint8_t Second;
};

struct EFI_HII_DATE {
  uint16_t Year;
  uint8_t Month;
  uint8_t Day;
};

union EFI_IFR_TYPE_VALUE {
  uint8_t u8;
  uint16_t u16;
  uint32_t u32;
  uint64_t u64;
  uint8_t b;
  EFI_HII_TIME time;
  EFI_HII_DATE date;
  uint16_t string;
  EFI_HII_REF ref;
};

// The value follows, in the size of its type.
struct EFI_IFR_ONE_OF_OPTION {
  EFI_IFR_OP_HEADER Header;
  uint16_t Option;
  uint8_t Flags;
  EFI_IFR_TYPE Type;
};

// The value follows, in the size of its type.
struct EFI_IFR_DEFAULT {
  EFI_IFR_OP_HEADER Header;
  uint16_t DefaultId;
  EFI_IFR_TYPE Type;
};

// The ASCII name follows.
struct EFI_IFR_VARSTORE {
  EFI_IFR_OP_HEADER Header;
  EFI_GUID Guid;
  uint16_t VarStoreId;
  uint16_t Size;
};

struct EFI_IFR_VARSTORE_NAME_VALUE {
  EFI_IFR_OP_HEADER Header;
  uint16_t VarStoreId;
  EFI_GUID Guid;
};

// The ASCII name follows. Before UEFI 2.3.1 the opcode ended after Attributes.
struct EFI_IFR_VARSTORE_EFI {
  EFI_IFR_OP_HEADER Header;
  uint16_t VarStoreId;
  EFI_GUID Guid;
  uint32_t Attributes;
  uint16_t Size;
};

struct EFI_IFR_EQ_ID_VAL {
  EFI_IFR_OP_HEADER Header;
  uint16_t QuestionId;
  uint16_t Value;
};

struct EFI_IFR_EQ_ID_ID {
  EFI_IFR_OP_HEADER Header;
  uint16_t QuestionId1;
  uint16_t QuestionId2;
};

// ListLength 16-bit values follow.
struct EFI_IFR_EQ_ID_VAL_LIST {
  EFI_IFR_OP_HEADER Header;
  uint16_t QuestionId;
  uint16_t ListLength;
};

struct EFI_IFR_QUESTION_REF3 {
  EFI_IFR_OP_HEADER Header;
  uint16_t DevicePath;
  EFI_GUID Guid;
};

// The layout of both GET and SET.
struct EFI_IFR_GET {
  EFI_IFR_OP_HEADER Header;
  uint16_t VarStoreId;
  uint16_t VarOffset;
  EFI_IFR_TYPE VarStoreType;
};

#pragma pack(pop)

static_assert(sizeof(EFI_IFR_QUESTION) == 13);
static_assert(sizeof(EFI_IFR_FORM_SET) == 39);
static_assert(sizeof(EFI_IFR_FORM_MAP_METHOD) == 18);
static_assert(sizeof(EFI_IFR_REF4) == 35);
static_assert(sizeof(EFI_HII_REF) == 22);
static_assert(sizeof(EFI_IFR_VARSTORE) == 22);
static_assert(sizeof(EFI_IFR_VARSTORE_EFI) == 26);
