// Dialogs that run a loop of their own and return with the answer.
#pragma once

#include "base/text.h"
#include "contracts/post_manager.h"

namespace vorq::screens {

// These three stand in for the POST manager's text boxes while a session runs.
EFI_STATUS GuiShowPostMessageBox(const char16_t* title, const char16_t* message, PostBoxType type,
                                 uint8_t* button);
EFI_STATUS GuiShowPostMenu(EFI_HII_HANDLE strings, uint16_t title_id, uint16_t legend_id,
                           PostMenuItem* items, uint16_t item_count, uint16_t* selection);
EFI_STATUS GuiShowPostProgressBox(PostProgressRequest request, const char16_t* title,
                                  const char16_t* message, const char16_t* legend, uint64_t percent,
                                  void** box, PostKeyResult* pending_key);

// `text` has room for `max_length` characters and a NUL. Null `strings`: the standard texts.
void RunTextEntryDialog(EFI_HII_HANDLE strings, StringId title, StringId prompt, char16_t* text,
                        size_t max_length);

// The box for a number that is out of its range.
void ShowInvalidInputRange();

}  // namespace vorq::screens
