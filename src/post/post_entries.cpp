#include "post/post_entries.h"

#include <bit>

#include "engine/engine.h"
#include "engine/hii_context.h"
#include "engine/hii_font.h"
#include "post/post.h"
#include "post/screen/post_display.h"
#include "post/screen/post_messages.h"
#include "post/screen/post_screen.h"
#include "post/screen/progress_bar.h"
#include "post/text/message_boxes.h"
#include "post/text/text_entry_box.h"
#include "post/text/text_menu.h"
#include "post/ui_provider.h"
#include "uefi/firmware.h"

namespace vorq::post {
namespace {

constexpr uint64_t kAtCursorMode = 1;
constexpr uint32_t kClearScreenOption = 0x1000;
constexpr size_t kMaxButtonLabels = 4;

template <typename T>
void StoreIfWanted(T* destination, const T* value) {
  if (destination && value) *destination = *value;
}

EFI_STATUS CheckPostOutput(const Post& post) {
  if (!post.output_enabled) return EFI_UNSUPPORTED;
  return Console() ? EFI_SUCCESS : EFI_NOT_READY;
}

// The text POST screen is not drawn again by anyone, so a box must put it back.
uint8_t ShowBoxOverTextPostScreen(Post& post, StringView title, StringView message,
                                  PostBoxType type) {
  const auto pixels = post.display().CopyWholeScreen();
  const TextScreenBuffer text = post.text_screen().SaveTextScreen();
  const uint8_t answer = ShowTextMessageBox(post, title, message, type);
  post.text_screen().RestoreTextScreen(text);
  if (pixels) post.display().RestoreWholeScreen(*pixels);
  return answer;
}

EFI_STATUS CheckButtons(PostBoxType type, const uint16_t* label_ids, uint16_t label_count) {
  if (label_count > 0 && !label_ids) return EFI_INVALID_PARAMETER;
  if (LayoutOf(type) != ButtonLayout::Custom) return EFI_SUCCESS;
  if (label_count == 0) return EFI_INVALID_PARAMETER;
  return label_count > kMaxButtonLabels ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

// EFI_SUCCESS also for an empty text, which draws nothing.
EFI_STATUS CheckTextLine(Post& post, const char16_t* text) {
  if (!Console()) return EFI_NOT_READY;
  if (Failed(post.engine().hii().LocateProtocols()) || !post.display().graphics ||
      !post.quiet_boot_logo_shown) {
    return EFI_UNSUPPORTED;
  }
  return text ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

}  // namespace

EFI_STATUS DisplayPostMessage(Post& post, const char16_t* message) {
  TRY(CheckPostOutput(post));
  post.messages().PrintPostMessage(TextOrEmpty(message), PrintMode::MessageArea);
  return EFI_SUCCESS;
}

EFI_STATUS DisplayPostMessageEx(Post& post, const char16_t* message, uint64_t mode) {
  TRY(CheckPostOutput(post));
  if (mode != kAtCursorMode) return EFI_UNSUPPORTED;
  post.messages().PrintPostMessage(TextOrEmpty(message), PrintMode::AtCursor);
  return EFI_SUCCESS;
}

EFI_STATUS SetPostCursor(Post& post, uint64_t column, uint64_t row) {
  return post.messages().SetPostCursor(column, row);
}

EFI_STATUS GetPostCursor(Post& post, uint64_t* column, uint64_t* row) {
  if (!column || !row) return EFI_INVALID_PARAMETER;
  const CellPosition cursor = post.messages().GetPostCursor();
  *column = cursor.column;
  *row = cursor.row;
  return EFI_SUCCESS;
}

EFI_STATUS SetPostAttribute(Post& post, uint8_t attribute) {
  post.messages().set_attribute(attribute);
  return EFI_SUCCESS;
}

EFI_STATUS GetPostAttribute(Post& post, uint8_t* attribute) {
  if (attribute) *attribute = post.messages().attribute();
  return EFI_SUCCESS;
}

Result<gfx::Bitmap> RenderTextLine(Post& post, const char16_t* text, uint32_t foreground,
                                   uint32_t background) {
  TRY(CheckTextLine(post, text));
  using BltPixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;
  const engine::TextImage line = TRY(
      engine::RenderStringToImage(post.engine().hii(), text, std::bit_cast<BltPixel>(foreground),
                                  std::bit_cast<BltPixel>(background)));
  auto image = gfx::Bitmap::Create(static_cast<int>(line.width), static_cast<int>(line.height));
  if (!image) return EFI_OUT_OF_RESOURCES;
  const std::span pixels = image->Pixels();
  CopyBytes(MutableElementBytes(pixels), ElementBytes(line.pixels));
  return std::move(*image);
}

EFI_STATUS DisplayTextAt(Post& post, const char16_t* text, uint64_t x, uint64_t y,
                         uint32_t placement, uint32_t foreground, uint32_t background) {
  TRY(CheckTextLine(post, text));
  if (*text == u'\0') return EFI_SUCCESS;
  const gfx::Bitmap line = TRY(RenderTextLine(post, text, foreground, background));
  post.display().BlitImageAt(line, {static_cast<Placement>(placement), LimitCoordinates(x, y)});
  return EFI_SUCCESS;
}

EFI_STATUS SwitchToPostScreen(Post& post) {
  if (!post.output_enabled || !post.quiet_boot_logo_shown) return EFI_UNSUPPORTED;
  post.display().LocateGraphicsOutput();
  if (!post.display().graphics) return EFI_UNSUPPORTED;
  HideBootLogo(post);
  SwitchToTextPostScreen(post);
  return EFI_SUCCESS;
}

EFI_STATUS StartPostProgressBar(Post& post, uint64_t x, uint64_t y, uint64_t width, uint64_t height,
                                uint64_t step_count) {
  const auto provider = ShareEngineStateWithUiProvider(post);
  if (provider) return (*provider)->StartPostProgressBar(x, y, width, height, step_count);
  if (step_count == 0) return EFI_INVALID_PARAMETER;
  const gfx::Point corner = LimitCoordinates(x, y);
  const gfx::Point size = LimitCoordinates(width, height);
  post.progress_bar().Start(gfx::Rect::FromSize(corner.x, corner.y, size.x, size.y), step_count);
  return provider.Status();
}

EFI_STATUS AdvancePostProgressBar(Post& post) {
  const auto provider = ShareEngineStateWithUiProvider(post);
  if (provider) return (*provider)->AdvancePostProgressBar();
  if (!post.progress_bar().IsActive()) return EFI_UNSUPPORTED;
  post.progress_bar().DrawPostProgressBar(post.display());
  return provider.Status();
}

EFI_STATUS ShowPostMessageBox(Post& post, const char16_t* title, const char16_t* message,
                              PostBoxType type, uint8_t* button) {
  if (!Console()) return EFI_NOT_READY;
  if (const auto provider = ShareEngineStateWithUiProvider(post)) {
    return (*provider)->ShowPostMessageBox(title, message, type, button);
  }
  // This entry has no labels to give.
  if (LayoutOf(type) == ButtonLayout::Custom) return EFI_INVALID_PARAMETER;
  const uint8_t answer =
      post.status == PostStatus::TextScreen
          ? ShowBoxOverTextPostScreen(post, TextOrEmpty(title), TextOrEmpty(message), type)
          : ShowTextMessageBox(post, TextOrEmpty(title), TextOrEmpty(message), type);
  StoreIfWanted(button, &answer);
  return EFI_SUCCESS;
}

EFI_STATUS ShowPostMessageBoxEx(Post& post, const char16_t* title, const char16_t* message,
                                const char16_t* legend, uint32_t options, PostBoxType type,
                                const uint16_t* label_ids, uint16_t label_count,
                                const PostKeyResult* ending_keys, uint16_t key_count,
                                uint8_t* button, PostKeyResult* ending_key) {
  if (!Console()) return EFI_NOT_READY;
  if (const auto provider = ShareEngineStateWithUiProvider(post)) {
    return (*provider)->ShowPostMessageBoxEx(title, message, legend, options, type, label_ids,
                                             label_count, ending_keys, key_count, button,
                                             ending_key);
  }
  if (!uefi::SystemTable().ConIn) return EFI_NOT_READY;
  if (!title || !message || (key_count > 0 && !ending_keys)) return EFI_INVALID_PARAMETER;
  TRY(CheckButtons(type, label_ids, label_count));

  TuiMessageBox box(post, {.title = title,
                           .message = message,
                           .legend = TextOrEmpty(legend),
                           .type = type,
                           .style = static_cast<uint8_t>(options),
                           .label_ids = {label_ids, label_count}});
  if ((options & kClearScreenOption) != 0) post.text_screen().ResetTextScreen();
  const MessageBoxOutcome outcome = RunMessageBoxLoop(
      box, {.keys = {ending_keys, key_count},
            .on_any_key = key_count == 0 && LayoutOf(type) == ButtonLayout::None});
  StoreIfWanted(button, std::get_if<uint8_t>(&outcome));
  StoreIfWanted(ending_key, std::get_if<PostKeyResult>(&outcome));
  return EFI_SUCCESS;
}

EFI_STATUS ShowPostInfoBox(Post& post, const char16_t* title, const char16_t* message,
                           uint64_t timeout_seconds, EFI_EVENT* timer) {
  if (!Console()) return EFI_NOT_READY;
  if (const auto provider = ShareEngineStateWithUiProvider(post)) {
    return (*provider)->ShowPostInfoBox(title, message, timeout_seconds, timer);
  }
  const auto seconds = static_cast<uint32_t>(std::min<uint64_t>(timeout_seconds, UINT32_MAX));
  EFI_EVENT armed =
      TRY(post.text_boxes().ShowTextInfoBox(TextOrEmpty(title), TextOrEmpty(message), seconds));
  if (armed) StoreIfWanted(timer, &armed);
  return EFI_SUCCESS;
}

EFI_STATUS ShowPostProgressBox(Post& post, PostProgressRequest request, const char16_t* title,
                               const char16_t* message, const char16_t* legend, uint64_t percent,
                               void** box, PostKeyResult* pending_key) {
  if (!Console()) return EFI_NOT_READY;
  if (const auto provider = ShareEngineStateWithUiProvider(post)) {
    return (*provider)->ShowPostProgressBox(request, title, message, legend, percent, box,
                                            pending_key);
  }
  if (request < PostProgressRequest::Create || request > PostProgressRequest::Close) {
    return EFI_SUCCESS;
  }
  if (!box) return EFI_UNSUPPORTED;

  OpenTextBoxes& boxes = post.text_boxes();
  if (request == PostProgressRequest::Create) {
    *box = boxes.OpenProgressBox(title, message, TextOrEmpty(legend));
  } else if (request == PostProgressRequest::Close) {
    boxes.CloseProgressBox(std::exchange(*box, nullptr));
  } else {
    TuiMessageBox* open = boxes.FindProgressBox(*box);
    if (!open) return EFI_UNSUPPORTED;
    if (const auto key = UpdateProgressBox(*open, percent, message)) {
      StoreIfWanted(pending_key, &*key);
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS ShowPostMenu(Post& post, EFI_HII_HANDLE strings, uint16_t title_id, uint16_t legend_id,
                        PostMenuItem* items, uint16_t item_count, uint16_t* selection) {
  if (!Console() || post.status < PostStatus::PostDone) return EFI_NOT_READY;
  if (const auto provider = ShareEngineStateWithUiProvider(post)) {
    return (*provider)->ShowPostMenu(strings, title_id, legend_id, items, item_count, selection);
  }
  if (!items || !selection) return EFI_INVALID_PARAMETER;
  return ShowTextMenu(post.text_screen(), strings ? strings : post.engine().hii().own_handle,
                      title_id, legend_id, {items, item_count}, *selection);
}

EFI_STATUS ShowPostTextEntryBox(Post& post, EFI_HII_HANDLE strings, uint16_t title_id,
                                PostTextEntryField* fields, uint16_t field_count,
                                PostTextEntryFilter filter) {
  if (!Console()) return EFI_NOT_READY;
  if (const auto provider = ShareEngineStateWithUiProvider(post)) {
    return (*provider)->ShowPostTextEntryBox(strings, title_id, fields, field_count, filter);
  }
  if (!fields) return EFI_INVALID_PARAMETER;
  return ShowTextEntryBox(post.text_screen(), strings, title_id, {fields, field_count}, filter);
}

}  // namespace vorq::post
