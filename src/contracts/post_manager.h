// The interfaces through which the firmware's boot sequence and other drivers drive POST.
#pragma once

#include <cstddef>
#include <cstdint>

#include "uefi/abi/hii.h"

namespace vorq {

enum class PostStatus : uint64_t {
  NotStarted = 0,
  TextScreen = 1,
  QuietBootLogo = 2,
  PostDone = 3,
  Setup = 4,
  GraphicalSession = 5,
  BootMenu = 6,
  Booting = 7,
};

// What the boot manager does besides booting the boot order. Other drivers ask for a flow through
// the BootFlow and TPMBootFlow variables.
enum class BootFlow : uint32_t {
  Normal = 0,
  SetupOnly = 1,
  ErrorPage = 2,
  FirmwareUi = 4,
  Retry = 5,
  BootMenu = 6,
  NoSetup = 7,
  SecurityPage = 9,
  HotKeyOption = 0xA,
  ShowImage = 0xB,
  Plain = 0x1005,
  FirmwareUpdate = 0xA001,
  FirmwareUpdateAlternate = 0xA002,
};

inline constexpr EFI_GUID kBootFlowGuid = "EF152FB4-7B2F-427D-BDB4-7E0A05826E64"_guid;
inline constexpr EFI_GUID kTpmBootFlowGuid = "B6460A49-0AC1-484F-AE58-F16EB239DB3D"_guid;

struct PostKeyResult {
  uint16_t scan_code;
  char16_t character;
  uint32_t shift_state;
};
static_assert(sizeof(PostKeyResult) == 8);

enum class PostMenuItemState : uint8_t {
  Normal = 0,
  Disabled = 1,
  HotKey = 2,    // Not listed; its key runs its callback.
  AbortKey = 3,  // Not listed; its key ends the menu.
};

struct PostMenuItem {
  static constexpr uint16_t kSeparatorStringId = 0;
  static constexpr uint16_t kUnlistedStringId = 1;

  uint16_t string_id;
  PostKeyResult hot_key;  // All zero: none.
  void (*callback)(uint64_t context);
  uint64_t context;
  PostMenuItemState state;
};
static_assert(sizeof(PostMenuItem) == 40);
static_assert(offsetof(PostMenuItem, hot_key) == 4);
static_assert(offsetof(PostMenuItem, callback) == 16);
static_assert(offsetof(PostMenuItem, state) == 32);

// Any value not named here admits every character.
enum class PostCharacterClass : uint8_t {
  Any = 0,
  Digits = 1,
  Letters = 2,
  LettersOrDigits = 3,
  AskFilter = 4,
};

struct PostTextEntryField {
  uint16_t prompt_string_id;
  uint8_t max_length;
  PostCharacterClass character_class;
  uint8_t masked;
  char16_t* text;  // In and out; room for max_length characters and the terminator.
};
static_assert(sizeof(PostTextEntryField) == 16);
static_assert(offsetof(PostTextEntryField, masked) == 4);
static_assert(offsetof(PostTextEntryField, text) == 8);

using PostTextEntryFilter = bool (*)(uint16_t field, char16_t character,
                                     const char16_t* text_so_far);

enum class PostBoxType : uint8_t {
  NoButtons = 0,
  Ok = 1,
  OkCancel = 2,
  YesNo = 3,
  CustomButtons = 4,
};

enum class PostProgressRequest : uint8_t { Create = 1, Update = 2, Close = 3 };

struct PostManagerProtocol {
  static constexpr EFI_GUID kGuid = "8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF"_guid;

  EFI_STATUS (*PostBootMain)();
  EFI_STATUS (*DisplayPostMessage)(const char16_t* message);
  EFI_STATUS (*DisplayPostMessageEx)(const char16_t* message, uint64_t mode);
  EFI_STATUS (*DisplayTextAt)
  (const char16_t* text, uint64_t x, uint64_t y, uint32_t placement, uint32_t foreground,
   uint32_t background);
  EFI_STATUS (*ShowPostMessageBox)
  (const char16_t* title, const char16_t* message, PostBoxType type, uint8_t* button);
  EFI_STATUS (*SwitchToPostScreen)();
  EFI_STATUS (*SetPostCursor)(uint64_t column, uint64_t row);
  EFI_STATUS (*GetPostCursor)(uint64_t* column, uint64_t* row);
  EFI_STATUS (*StartPostProgressBar)
  (uint64_t x, uint64_t y, uint64_t width, uint64_t height, uint64_t step_count);
  EFI_STATUS (*AdvancePostProgressBar)();
  PostStatus (*GetPostStatus)();
  EFI_STATUS (*ShowPostInfoBox)
  (const char16_t* title, const char16_t* message, uint64_t timeout_seconds, EFI_EVENT* timer);
  EFI_STATUS (*SetPostAttribute)(uint8_t attribute);
  EFI_STATUS (*ShowPostMenu)
  (EFI_HII_HANDLE strings, uint16_t title_id, uint16_t legend_id, PostMenuItem* items,
   uint16_t item_count, uint16_t* selection);
  EFI_STATUS (*ShowPostMessageBoxEx)
  (const char16_t* title, const char16_t* message, const char16_t* legend, uint32_t options,
   PostBoxType type, const uint16_t* label_ids, uint16_t label_count,
   const PostKeyResult* ending_keys, uint16_t key_count, uint8_t* button,
   PostKeyResult* ending_key);
  EFI_STATUS (*ShowPostProgressBox)
  (PostProgressRequest request, const char16_t* title, const char16_t* message,
   const char16_t* legend, uint64_t percent, void** box, PostKeyResult* pending_key);
  EFI_STATUS (*GetPostAttribute)(uint8_t* attribute);
  EFI_STATUS (*ShowPostTextEntryBox)
  (EFI_HII_HANDLE strings, uint16_t title_id, PostTextEntryField* fields, uint16_t field_count,
   PostTextEntryFilter filter);
};
static_assert(sizeof(PostManagerProtocol) == 18 * sizeof(void*));
static_assert(offsetof(PostManagerProtocol, GetPostStatus) == 10 * sizeof(void*));

struct PostKeyStatusProtocol {
  static constexpr EFI_GUID kGuid = "42544F90-B0C2-42F2-884D-2769AE6599C5"_guid;

  // EFI_NOT_READY while neither setup nor a boot flow has been asked for.
  EFI_STATUS (*PollPostHotKeys)(bool* setup_requested, BootFlow* flow);
  void (*StopPostTimer)();
  void (*FinishHddSecurity)();
};
static_assert(sizeof(PostKeyStatusProtocol) == 3 * sizeof(void*));

struct BgrtStatusProtocol {
  static constexpr EFI_GUID kGuid = "73905351-EB4D-4637-A83B-D1BF6C1C48EB"_guid;

  // For drivers that draw over the logo: the operating system must not take it as displayed.
  EFI_STATUS (*InvalidateBootLogo)();
};

}  // namespace vorq
