// The POST-manager entries that print, draw or show a box. Their arguments come from other drivers.
// The box and progress-bar entries go to the outside UI provider when there is one.
#pragma once

#include "base/result.h"
#include "contracts/post_manager.h"
#include "gfx/bitmap.h"

namespace vorq::post {

class Post;

EFI_STATUS DisplayPostMessage(Post& post, const char16_t* message);
// Prints from the POST cursor. The only mode is 1.
EFI_STATUS DisplayPostMessageEx(Post& post, const char16_t* message, uint64_t mode);
EFI_STATUS SetPostCursor(Post& post, uint64_t column, uint64_t row);
EFI_STATUS GetPostCursor(Post& post, uint64_t* column, uint64_t* row);
EFI_STATUS SetPostAttribute(Post& post, uint8_t attribute);
EFI_STATUS GetPostAttribute(Post& post, uint8_t* attribute);

// These three need the logo on the screen. The text is one line, as a picture that has its
// background; colours are 0xRRGGBB.
Result<gfx::Bitmap> RenderTextLine(Post& post, const char16_t* text, uint32_t foreground,
                                   uint32_t background);
EFI_STATUS DisplayTextAt(Post& post, const char16_t* text, uint64_t x, uint64_t y,
                         uint32_t placement, uint32_t foreground, uint32_t background);
EFI_STATUS SwitchToPostScreen(Post& post);

// Without a UI provider these two draw the bar, yet answer with the status of the failed lookup.
EFI_STATUS StartPostProgressBar(Post& post, uint64_t x, uint64_t y, uint64_t width, uint64_t height,
                                uint64_t step_count);
EFI_STATUS AdvancePostProgressBar(Post& post);

EFI_STATUS ShowPostMessageBox(Post& post, const char16_t* title, const char16_t* message,
                              PostBoxType type, uint8_t* button);
EFI_STATUS ShowPostMessageBoxEx(Post& post, const char16_t* title, const char16_t* message,
                                const char16_t* legend, uint32_t options, PostBoxType type,
                                const uint16_t* label_ids, uint16_t label_count,
                                const PostKeyResult* ending_keys, uint16_t key_count,
                                uint8_t* button, PostKeyResult* ending_key);
EFI_STATUS ShowPostInfoBox(Post& post, const char16_t* title, const char16_t* message,
                           uint64_t timeout_seconds, EFI_EVENT* timer);
EFI_STATUS ShowPostProgressBox(Post& post, PostProgressRequest request, const char16_t* title,
                               const char16_t* message, const char16_t* legend, uint64_t percent,
                               void** box, PostKeyResult* pending_key);
EFI_STATUS ShowPostMenu(Post& post, EFI_HII_HANDLE strings, uint16_t title_id, uint16_t legend_id,
                        PostMenuItem* items, uint16_t item_count, uint16_t* selection);
EFI_STATUS ShowPostTextEntryBox(Post& post, EFI_HII_HANDLE strings, uint16_t title_id,
                                PostTextEntryField* fields, uint16_t field_count,
                                PostTextEntryFilter filter);

}  // namespace vorq::post
