#pragma once

#include <span>

#include "contracts/post_manager.h"

namespace vorq::post {

struct TextScreen;

// Asks for one line of text per field. Enter on the last field copies the texts into the fields'
// buffers; Escape gives EFI_ABORTED and leaves them alone. EFI_UNSUPPORTED without a title or when
// the box would not fit the grid. Runs at TPL_APPLICATION, whatever the caller's priority.
EFI_STATUS ShowTextEntryBox(TextScreen& screen, EFI_HII_HANDLE strings, uint16_t title_id,
                            std::span<const PostTextEntryField> fields, PostTextEntryFilter filter);

}  // namespace vorq::post
