// A board driver that draws the POST boxes and password prompts in place of the text versions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "contracts/engine_setup_record.h"
#include "contracts/post_manager.h"

struct EFI_SYSTEM_TABLE;

namespace vorq {

enum class PasswordGate : uint32_t { Boot = 0, Setup = 1 };

// What ShareData hands over, and in which of its two pointers.
enum class UiSharedData : uint32_t {
  StringPackage = 0,            // First: the HII handle.
  Languages = 3,                // First: UiLanguage rows. Second: their 64-bit count.
  GraphicsOutput = 4,           // First: the interface.
  Status = 5,                   // Second: the PostStatus.
  LogoShown = 6,                // Second: a byte.
  PostStateBytes = 7,           // Second: four bytes.
  BootOptionPlaceholder = 8,    // Second: a 16-bit number.
  DriverOptionPlaceholder = 9,  // Second: a 16-bit number.
  BgrtTable = 12,               // Second: the pointer to the published table.
  BgrtTableKey = 13,            // Second: its ACPI table key.
};

struct UiLanguage {
  char code[22];     // ASCII, with its terminator.
  uint16_t name_id;  // In the shared string package.
};
static_assert(sizeof(UiLanguage) == 24);

struct UiProviderProtocol {
  static constexpr EFI_GUID kGuid = "113FD31A-BE8B-418B-B034-7EAFE5C60C99"_guid;

  decltype(PostManagerProtocol::ShowPostMessageBox) ShowPostMessageBox;
  decltype(PostManagerProtocol::StartPostProgressBar) StartPostProgressBar;
  decltype(PostManagerProtocol::AdvancePostProgressBar) AdvancePostProgressBar;
  void* reserved3;
  decltype(PostManagerProtocol::ShowPostInfoBox) ShowPostInfoBox;
  decltype(PostManagerProtocol::ShowPostMenu) ShowPostMenu;
  decltype(PostManagerProtocol::ShowPostMessageBoxEx) ShowPostMessageBoxEx;
  decltype(PostManagerProtocol::ShowPostProgressBox) ShowPostProgressBox;
  decltype(PostManagerProtocol::ShowPostTextEntryBox) ShowPostTextEntryBox;
  EFI_STATUS (*ReadPasswordText)
  (char16_t* text, uint64_t max_length, uint64_t column, uint64_t row, uint64_t* timeout);
  void (*DrawPasswordBox)(uint16_t title_id, uint64_t width, uint64_t* column, uint64_t* row);
  void (*ShowPasswordBoxMessage)(uint64_t width, uint16_t message_id, uint64_t column, uint64_t row,
                                 bool wait_and_erase);
  void (*Attach)(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);
  void* reserved13;
  // The pointers stay valid, so the provider reads live values through them.
  EFI_STATUS (*ShareData)(UiSharedData id, bool set, void* first, void* second);
  AccessLevel (*PromptForPassword)(PasswordGate gate, uint8_t* tries, uint64_t* timeout);
};
static_assert(offsetof(UiProviderProtocol, ReadPasswordText) == 9 * sizeof(void*));
static_assert(sizeof(UiProviderProtocol) == 16 * sizeof(void*));

}  // namespace vorq
