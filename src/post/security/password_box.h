// The small box in which the setup and hard-disk passwords are typed. The outside UI provider
// draws it when there is one.
#pragma once

#include <span>

#include "base/text.h"
#include "post/screen/cells.h"

namespace vorq::post {

class Post;

// Returns where the input line of `width` cells starts. kNoString draws no title.
CellPosition DrawPasswordBox(Post& post, StringId title, int width);

// Fills `text` with the typed characters and zeros; its last unit is always the terminator.
// Escape gives EFI_ABORTED and an empty text.
EFI_STATUS ReadPasswordText(Post& post, std::span<char16_t> text, CellPosition at);

enum class MessageEnd : uint8_t { Stays, ErasedAtEnter };
void ShowPasswordBoxMessage(Post& post, int width, StringId message, CellPosition at,
                            MessageEnd end);

}  // namespace vorq::post
