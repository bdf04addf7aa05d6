// The Human Interface Infrastructure: packages, their database, strings, fonts, images,
// configuration routing and the form browser.
#pragma once

#include "uefi/abi/graphics.h"
#include "uefi/abi/types.h"

struct EFI_DEVICE_PATH_PROTOCOL;
union EFI_IFR_TYPE_VALUE;

using EFI_HII_HANDLE = void*;
using EFI_FONT_HANDLE = void*;
using EFI_STRING = char16_t*;
using EFI_STRING_ID = uint16_t;
using EFI_IMAGE_ID = uint16_t;
using EFI_QUESTION_ID = uint16_t;
using EFI_FORM_ID = uint16_t;
using EFI_VARSTORE_ID = uint16_t;
using EFI_DEFAULT_ID = uint16_t;

inline constexpr uint8_t EFI_HII_PACKAGE_TYPE_ALL = 0x00;
inline constexpr uint8_t EFI_HII_PACKAGE_TYPE_GUID = 0x01;
inline constexpr uint8_t EFI_HII_PACKAGE_FORMS = 0x02;
inline constexpr uint8_t EFI_HII_PACKAGE_STRINGS = 0x04;
inline constexpr uint8_t EFI_HII_PACKAGE_FONTS = 0x05;
inline constexpr uint8_t EFI_HII_PACKAGE_IMAGES = 0x06;
inline constexpr uint8_t EFI_HII_PACKAGE_SIMPLE_FONTS = 0x07;
inline constexpr uint8_t EFI_HII_PACKAGE_DEVICE_PATH = 0x08;
inline constexpr uint8_t EFI_HII_PACKAGE_KEYBOARD_LAYOUT = 0x09;
inline constexpr uint8_t EFI_HII_PACKAGE_ANIMATIONS = 0x0A;
inline constexpr uint8_t EFI_HII_PACKAGE_END = 0xDF;

// The blocks of a string package.
inline constexpr uint8_t EFI_HII_SIBT_END = 0x00;
inline constexpr uint8_t EFI_HII_SIBT_STRING_SCSU = 0x10;
inline constexpr uint8_t EFI_HII_SIBT_STRING_UCS2 = 0x14;
inline constexpr uint8_t EFI_HII_SIBT_STRING_UCS2_FONT = 0x15;
inline constexpr uint8_t EFI_HII_SIBT_STRINGS_UCS2 = 0x16;
inline constexpr uint8_t EFI_HII_SIBT_DUPLICATE = 0x20;
inline constexpr uint8_t EFI_HII_SIBT_SKIP2 = 0x21;
inline constexpr uint8_t EFI_HII_SIBT_SKIP1 = 0x22;

inline constexpr size_t EFI_GLYPH_WIDTH = 8;
inline constexpr size_t EFI_GLYPH_HEIGHT = 19;
inline constexpr uint8_t EFI_GLYPH_NON_SPACING = 0x01;
inline constexpr uint8_t EFI_GLYPH_WIDE = 0x02;

// In a string, these switch the width of the characters that follow.
inline constexpr char16_t NARROW_CHAR = 0xFFF0;
inline constexpr char16_t WIDE_CHAR = 0xFFF1;
inline constexpr char16_t NON_BREAKING_CHAR = 0xFFF2;

#pragma pack(push, 1)
struct EFI_HII_PACKAGE_HEADER {
  uint32_t Length : 24;  // With this header.
  uint32_t Type : 8;
};

// Followed by the language tag, in ASCII with a NUL.
struct EFI_HII_STRING_PACKAGE_HDR {
  EFI_HII_PACKAGE_HEADER Header;
  uint32_t HdrSize;
  uint32_t StringInfoOffset;
  char16_t LanguageWindow[16];
  EFI_STRING_ID LanguageName;
};

// Followed by the narrow glyphs, then the wide ones.
struct EFI_HII_SIMPLE_FONT_PACKAGE_HDR {
  EFI_HII_PACKAGE_HEADER Header;
  uint16_t NumberOfNarrowGlyphs;
  uint16_t NumberOfWideGlyphs;
};

struct EFI_NARROW_GLYPH {
  char16_t UnicodeWeight;
  uint8_t Attributes;
  uint8_t GlyphCol1[EFI_GLYPH_HEIGHT];
};

struct EFI_WIDE_GLYPH {
  char16_t UnicodeWeight;
  uint8_t Attributes;
  uint8_t GlyphCol1[EFI_GLYPH_HEIGHT];
  uint8_t GlyphCol2[EFI_GLYPH_HEIGHT];
  uint8_t Pad[3];
};
#pragma pack(pop)

struct EFI_HII_PACKAGE_LIST_HEADER {
  // Under this GUID the image loader installs the list that it finds in an image's resources.
  static constexpr EFI_GUID kGuid = "6a1ee763-d47a-43b4-aabe-ef1de2ab56fc"_guid;

  EFI_GUID PackageListGuid;
  uint32_t PackageLength;  // With this header and the end package.
};
static_assert(sizeof(EFI_HII_PACKAGE_HEADER) == 4 && sizeof(EFI_HII_PACKAGE_LIST_HEADER) == 20);
static_assert(sizeof(EFI_HII_STRING_PACKAGE_HDR) == 46);
static_assert(sizeof(EFI_NARROW_GLYPH) == 22 && sizeof(EFI_WIDE_GLYPH) == 44);

using EFI_HII_DATABASE_NOTIFY_TYPE = size_t;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_NEW_PACK = 1;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_REMOVE_PACK = 2;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_EXPORT_PACK = 4;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_ADD_PACK = 8;

using EFI_HII_DATABASE_NOTIFY = EFI_STATUS (*)(uint8_t PackageType, const EFI_GUID* PackageGuid,
                                               const EFI_HII_PACKAGE_HEADER* Package,
                                               EFI_HII_HANDLE Handle,
                                               EFI_HII_DATABASE_NOTIFY_TYPE NotifyType);

struct EFI_HII_DATABASE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "ef9fc172-a1b2-4693-b327-6d32fc416042"_guid;
  using Self = const EFI_HII_DATABASE_PROTOCOL;

  EFI_STATUS (*NewPackageList)
  (Self* This, const EFI_HII_PACKAGE_LIST_HEADER* PackageList, EFI_HANDLE DriverHandle,
   EFI_HII_HANDLE* Handle);
  EFI_STATUS (*RemovePackageList)(Self* This, EFI_HII_HANDLE Handle);
  EFI_STATUS (*UpdatePackageList)
  (Self* This, EFI_HII_HANDLE Handle, const EFI_HII_PACKAGE_LIST_HEADER* PackageList);
  EFI_STATUS (*ListPackageLists)
  (Self* This, uint8_t PackageType, const EFI_GUID* PackageGuid, size_t* HandleBufferLength,
   EFI_HII_HANDLE* Handle);
  EFI_STATUS (*ExportPackageLists)
  (Self* This, EFI_HII_HANDLE Handle, size_t* BufferSize, EFI_HII_PACKAGE_LIST_HEADER* Buffer);
  EFI_STATUS (*RegisterPackageNotify)
  (Self* This, uint8_t PackageType, const EFI_GUID* PackageGuid,
   EFI_HII_DATABASE_NOTIFY PackageNotifyFn, EFI_HII_DATABASE_NOTIFY_TYPE NotifyType,
   EFI_HANDLE* NotifyHandle);
  EFI_STATUS (*UnregisterPackageNotify)(Self* This, EFI_HANDLE NotificationHandle);
  EFI_STATUS (*FindKeyboardLayouts)
  (Self* This, uint16_t* KeyGuidBufferLength, EFI_GUID* KeyGuidBuffer);
  EFI_STATUS (*GetKeyboardLayout)
  (Self* This, const EFI_GUID* KeyGuid, uint16_t* KeyboardLayoutLength, void* KeyboardLayout);
  EFI_STATUS (*SetKeyboardLayout)(Self* This, const EFI_GUID* KeyGuid);
  EFI_STATUS (*GetPackageListHandle)
  (Self* This, EFI_HII_HANDLE PackageListHandle, EFI_HANDLE* DriverHandle);
};

struct EFI_FONT_INFO {
  uint32_t FontStyle;
  uint16_t FontSize;
  char16_t FontName[1];
};

struct EFI_HII_STRING_PROTOCOL {
  static constexpr EFI_GUID kGuid = "0fd96974-23aa-4cdc-b9cb-98d17750322a"_guid;
  using Self = const EFI_HII_STRING_PROTOCOL;

  EFI_STATUS (*NewString)
  (Self* This, EFI_HII_HANDLE PackageList, EFI_STRING_ID* StringId, const char* Language,
   const char16_t* LanguageName, const char16_t* String, const EFI_FONT_INFO* StringFontInfo);
  EFI_STATUS (*GetString)
  (Self* This, const char* Language, EFI_HII_HANDLE PackageList, EFI_STRING_ID StringId,
   char16_t* String, size_t* StringSize, EFI_FONT_INFO** StringFontInfo);
  EFI_STATUS (*SetString)
  (Self* This, EFI_HII_HANDLE PackageList, EFI_STRING_ID StringId, const char* Language,
   const char16_t* String, const EFI_FONT_INFO* StringFontInfo);
  EFI_STATUS (*GetLanguages)
  (Self* This, EFI_HII_HANDLE PackageList, char* Languages, size_t* LanguagesSize);
  EFI_STATUS (*GetSecondaryLanguages)
  (Self* This, EFI_HII_HANDLE PackageList, const char* PrimaryLanguage, char* SecondaryLanguages,
   size_t* SecondaryLanguagesSize);
};

inline constexpr uint32_t EFI_HII_OUT_FLAG_CLIP = 0x01;
inline constexpr uint32_t EFI_HII_OUT_FLAG_WRAP = 0x02;
inline constexpr uint32_t EFI_HII_OUT_FLAG_CLIP_CLEAN_Y = 0x04;
inline constexpr uint32_t EFI_HII_OUT_FLAG_CLIP_CLEAN_X = 0x08;
inline constexpr uint32_t EFI_HII_OUT_FLAG_TRANSPARENT = 0x10;
inline constexpr uint32_t EFI_HII_IGNORE_IF_NO_GLYPH = 0x20;
inline constexpr uint32_t EFI_HII_IGNORE_LINE_BREAK = 0x40;
inline constexpr uint32_t EFI_HII_DIRECT_TO_SCREEN = 0x80;

inline constexpr uint32_t EFI_FONT_INFO_SYS_FONT = 0x01;
inline constexpr uint32_t EFI_FONT_INFO_SYS_SIZE = 0x02;
inline constexpr uint32_t EFI_FONT_INFO_SYS_STYLE = 0x04;
inline constexpr uint32_t EFI_FONT_INFO_SYS_FORE_COLOR = 0x10;
inline constexpr uint32_t EFI_FONT_INFO_SYS_BACK_COLOR = 0x20;
inline constexpr uint32_t EFI_FONT_INFO_ANY_FONT = 0x10000;
inline constexpr uint32_t EFI_FONT_INFO_ANY_SIZE = 0x20000;
inline constexpr uint32_t EFI_FONT_INFO_ANY_STYLE = 0x40000;

struct EFI_FONT_DISPLAY_INFO {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL ForegroundColor;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL BackgroundColor;
  uint32_t FontInfoMask;
  EFI_FONT_INFO FontInfo;
};

struct EFI_IMAGE_OUTPUT {
  uint16_t Width;
  uint16_t Height;
  union {
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
    EFI_GRAPHICS_OUTPUT_PROTOCOL* Screen;
  } Image;
};

struct EFI_HII_ROW_INFO {
  size_t StartIndex;
  size_t EndIndex;
  size_t LineHeight;
  size_t LineWidth;
  size_t BaselineOffset;
};

// What these return through a null *Blt, and the row array, is the caller's to free to the pool.
struct EFI_HII_FONT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "e9ca4775-8657-47fc-97e7-7ed65a084324"_guid;
  using Self = const EFI_HII_FONT_PROTOCOL;

  EFI_STATUS (*StringToImage)
  (Self* This, uint32_t Flags, const char16_t* String, const EFI_FONT_DISPLAY_INFO* StringInfo,
   EFI_IMAGE_OUTPUT** Blt, size_t BltX, size_t BltY, EFI_HII_ROW_INFO** RowInfoArray,
   size_t* RowInfoArraySize, size_t* ColumnInfoArray);
  EFI_STATUS (*StringIdToImage)
  (Self* This, uint32_t Flags, EFI_HII_HANDLE PackageList, EFI_STRING_ID StringId,
   const char* Language, const EFI_FONT_DISPLAY_INFO* StringInfo, EFI_IMAGE_OUTPUT** Blt,
   size_t BltX, size_t BltY, EFI_HII_ROW_INFO** RowInfoArray, size_t* RowInfoArraySize,
   size_t* ColumnInfoArray);
  EFI_STATUS (*GetGlyph)
  (Self* This, char16_t Char, const EFI_FONT_DISPLAY_INFO* StringInfo, EFI_IMAGE_OUTPUT** Blt,
   size_t* Baseline);
  EFI_STATUS (*GetFontInfo)
  (Self* This, EFI_FONT_HANDLE* FontHandle, const EFI_FONT_DISPLAY_INFO* StringInfoIn,
   EFI_FONT_DISPLAY_INFO** StringInfoOut, const char16_t* String);
};

inline constexpr uint32_t EFI_IMAGE_TRANSPARENT = 0x01;

struct EFI_IMAGE_INPUT {
  uint32_t Flags;
  uint16_t Width;
  uint16_t Height;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
};

struct EFI_HII_IMAGE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "31a6406a-6bdf-4e46-b2a2-ebaa89c40920"_guid;
  using Self = const EFI_HII_IMAGE_PROTOCOL;

  EFI_STATUS (*NewImage)
  (Self* This, EFI_HII_HANDLE PackageList, EFI_IMAGE_ID* ImageId, const EFI_IMAGE_INPUT* Image);
  // The caller frees Image->Bitmap to the pool.
  EFI_STATUS (*GetImage)
  (Self* This, EFI_HII_HANDLE PackageList, EFI_IMAGE_ID ImageId, EFI_IMAGE_INPUT* Image);
  EFI_STATUS (*SetImage)
  (Self* This, EFI_HII_HANDLE PackageList, EFI_IMAGE_ID ImageId, const EFI_IMAGE_INPUT* Image);
  EFI_STATUS (*DrawImage)
  (Self* This, uint32_t Flags, const EFI_IMAGE_INPUT* Image, EFI_IMAGE_OUTPUT** Blt, size_t BltX,
   size_t BltY);
  EFI_STATUS (*DrawImageId)
  (Self* This, uint32_t Flags, EFI_HII_HANDLE PackageList, EFI_IMAGE_ID ImageId,
   EFI_IMAGE_OUTPUT** Blt, size_t BltX, size_t BltY);
};

// Here and in the access protocol, the caller frees *Results, *Config and *AltCfgResp to the pool.
struct EFI_HII_CONFIG_ROUTING_PROTOCOL {
  static constexpr EFI_GUID kGuid = "587e72d7-cc50-4f79-8209-ca291fc1a10f"_guid;
  using Self = const EFI_HII_CONFIG_ROUTING_PROTOCOL;

  EFI_STATUS (*ExtractConfig)
  (Self* This, const char16_t* Request, const char16_t** Progress, char16_t** Results);
  EFI_STATUS (*ExportConfig)(Self* This, char16_t** Results);
  EFI_STATUS (*RouteConfig)(Self* This, const char16_t* Configuration, const char16_t** Progress);
  EFI_STATUS (*BlockToConfig)
  (Self* This, const char16_t* ConfigRequest, const uint8_t* Block, size_t BlockSize,
   char16_t** Config, const char16_t** Progress);
  EFI_STATUS (*ConfigToBlock)
  (Self* This, const char16_t* ConfigResp, uint8_t* Block, size_t* BlockSize,
   const char16_t** Progress);
  EFI_STATUS (*GetAltConfig)
  (Self* This, const char16_t* ConfigResp, const EFI_GUID* Guid, const char16_t* Name,
   const EFI_DEVICE_PATH_PROTOCOL* DevicePath, const uint16_t* AltCfgId, char16_t** AltCfgResp);
};

using EFI_BROWSER_ACTION = size_t;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGING = 0;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGED = 1;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_RETRIEVE = 2;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_OPEN = 3;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_CLOSE = 4;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_SUBMITTED = 5;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_STANDARD = 0x1000;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING = 0x1001;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_SAFE = 0x1002;

using EFI_BROWSER_ACTION_REQUEST = size_t;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_NONE = 0;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_RESET = 1;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_SUBMIT = 2;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_EXIT = 3;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT = 4;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT = 5;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_APPLY = 6;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD = 7;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_RECONNECT = 8;

struct EFI_HII_CONFIG_ACCESS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "330d4706-f2a0-4e4f-a369-b66fa8d54385"_guid;
  using Self = const EFI_HII_CONFIG_ACCESS_PROTOCOL;

  EFI_STATUS (*ExtractConfig)
  (Self* This, const char16_t* Request, const char16_t** Progress, char16_t** Results);
  EFI_STATUS (*RouteConfig)(Self* This, const char16_t* Configuration, const char16_t** Progress);
  EFI_STATUS (*Callback)
  (Self* This, EFI_BROWSER_ACTION Action, EFI_QUESTION_ID QuestionId, uint8_t Type,
   EFI_IFR_TYPE_VALUE* Value, EFI_BROWSER_ACTION_REQUEST* ActionRequest);
};

struct EFI_SCREEN_DESCRIPTOR {
  size_t LeftColumn;
  size_t RightColumn;
  size_t TopRow;
  size_t BottomRow;
};

struct EFI_FORM_BROWSER2_PROTOCOL {
  static constexpr EFI_GUID kGuid = "b9d4c360-bcfb-4f9b-9298-53c136982258"_guid;
  using Self = const EFI_FORM_BROWSER2_PROTOCOL;

  EFI_STATUS (*SendForm)
  (Self* This, const EFI_HII_HANDLE* Handles, size_t HandleCount, const EFI_GUID* FormSetGuid,
   EFI_FORM_ID FormId, const EFI_SCREEN_DESCRIPTOR* ScreenDimensions,
   EFI_BROWSER_ACTION_REQUEST* ActionRequest);
  EFI_STATUS (*BrowserCallback)
  (Self* This, size_t* ResultsDataSize, char16_t* ResultsData, bool RetrieveData,
   const EFI_GUID* VariableGuid, const char16_t* VariableName);
};
