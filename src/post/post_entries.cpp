#include "post/post_entries.h"

#include <bit>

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

EFI_STATUS CheckPostOutput() {
  if (!Post::Get().output_enabled) return EFI_UNSUPPORTED;
  return Console() ? EFI_SUCCESS : EFI_NOT_READY;
}

// The text POST screen is not drawn again by anyone, so a box must put it back.
uint8_t ShowBoxOverTextPostScreen(StringView title, StringView message, PostBoxType type) {
  const auto pixels = CopyWholeScreen();
  const TextScreenBuffer text = SaveTextScreen();
  const uint8_t answer = ShowTextMessageBox(title, message, type);
  RestoreTextScreen(text);
  if (pixels) RestoreWholeScreen(*pixels);
  return answer;
}

EFI_STATUS CheckButtons(PostBoxType type, const uint16_t* label_ids, uint16_t label_count) {
  if (label_count > 0 && !label_ids) return EFI_INVALID_PARAMETER;
  if (LayoutOf(type) != ButtonLayout::Custom) return EFI_SUCCESS;
  if (label_count == 0) return EFI_INVALID_PARAMETER;
  return label_count > kMaxButtonLabels ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

}  // namespace

EFI_STATUS DisplayPostMessage(const char16_t* message) {
  TRY(CheckPostOutput());
  PostMessages::Get().PrintPostMessage(TextOrEmpty(message), PrintMode::MessageArea);
  return EFI_SUCCESS;
}

EFI_STATUS DisplayPostMessageEx(const char16_t* message, uint64_t mode) {
  TRY(CheckPostOutput());
  if (mode != kAtCursorMode) return EFI_UNSUPPORTED;
  PostMessages::Get().PrintPostMessage(TextOrEmpty(message), PrintMode::AtCursor);
  return EFI_SUCCESS;
}

EFI_STATUS SetPostCursor(uint64_t column, uint64_t row) {
  return PostMessages::Get().SetPostCursor(column, row);
}

EFI_STATUS GetPostCursor(uint64_t* column, uint64_t* row) {
  if (!column || !row) return EFI_INVALID_PARAMETER;
  const CellPosition cursor = PostMessages::Get().GetPostCursor();
  *column = cursor.column;
  *row = cursor.row;
  return EFI_SUCCESS;
}

EFI_STATUS SetPostAttribute(uint8_t attribute) {
  PostMessages::Get().set_attribute(attribute);
  return EFI_SUCCESS;
}

EFI_STATUS GetPostAttribute(uint8_t* attribute) {
  if (attribute) *attribute = PostMessages::Get().attribute();
  return EFI_SUCCESS;
}

EFI_STATUS DisplayTextAt(const char16_t* text, uint64_t x, uint64_t y, uint32_t placement,
                         uint32_t foreground, uint32_t background) {
  if (!Console()) return EFI_NOT_READY;
  if (Failed(engine::LocateHiiProtocols()) || !PostDisplay::Get().graphics ||
      !Post::Get().quiet_boot_logo_shown) {
    return EFI_UNSUPPORTED;
  }
  if (!text) return EFI_INVALID_PARAMETER;
  if (*text == u'\0') return EFI_SUCCESS;

  using BltPixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;
  const engine::TextImage line = TRY(engine::RenderStringToImage(
      text, std::bit_cast<BltPixel>(foreground), std::bit_cast<BltPixel>(background)));
  auto image = gfx::Bitmap::Create(static_cast<int>(line.width), static_cast<int>(line.height));
  if (!image) return EFI_OUT_OF_RESOURCES;
  const std::span pixels = image->Pixels();
  CopyBytes(MutableElementBytes(pixels), ElementBytes(line.pixels));
  BlitImageAt(*image, {static_cast<Placement>(placement), LimitCoordinates(x, y)});
  return EFI_SUCCESS;
}

EFI_STATUS SwitchToPostScreen() {
  if (!Post::Get().output_enabled || !Post::Get().quiet_boot_logo_shown) return EFI_UNSUPPORTED;
  LocateGraphicsOutput();
  if (!PostDisplay::Get().graphics) return EFI_UNSUPPORTED;
  HideBootLogo();
  SwitchToTextPostScreen();
  return EFI_SUCCESS;
}

EFI_STATUS StartPostProgressBar(uint64_t x, uint64_t y, uint64_t width, uint64_t height,
                                uint64_t step_count) {
  const auto provider = ShareEngineStateWithUiProvider();
  if (provider) return (*provider)->StartPostProgressBar(x, y, width, height, step_count);
  if (step_count == 0) return EFI_INVALID_PARAMETER;
  const gfx::Point corner = LimitCoordinates(x, y);
  const gfx::Point size = LimitCoordinates(width, height);
  PostProgressBar::Get().Start(gfx::Rect::FromSize(corner.x, corner.y, size.x, size.y), step_count);
  return provider.Status();
}

EFI_STATUS AdvancePostProgressBar() {
  const auto provider = ShareEngineStateWithUiProvider();
  if (provider) return (*provider)->AdvancePostProgressBar();
  if (!PostProgressBar::Get().IsActive()) return EFI_UNSUPPORTED;
  PostProgressBar::Get().DrawPostProgressBar();
  return provider.Status();
}

EFI_STATUS ShowPostMessageBox(const char16_t* title, const char16_t* message, PostBoxType type,
                              uint8_t* button) {
  if (!Console()) return EFI_NOT_READY;
  if (const auto provider = ShareEngineStateWithUiProvider()) {
    return (*provider)->ShowPostMessageBox(title, message, type, button);
  }
  // This entry has no labels to give.
  if (LayoutOf(type) == ButtonLayout::Custom) return EFI_INVALID_PARAMETER;
  const auto show =
      Post::Get().status == PostStatus::TextScreen ? ShowBoxOverTextPostScreen : ShowTextMessageBox;
  const uint8_t answer = show(TextOrEmpty(title), TextOrEmpty(message), type);
  StoreIfWanted(button, &answer);
  return EFI_SUCCESS;
}

EFI_STATUS ShowPostMessageBoxEx(const char16_t* title, const char16_t* message,
                                const char16_t* legend, uint32_t options, PostBoxType type,
                                const uint16_t* label_ids, uint16_t label_count,
                                const PostKeyResult* ending_keys, uint16_t key_count,
                                uint8_t* button, PostKeyResult* ending_key) {
  if (!Console()) return EFI_NOT_READY;
  if (const auto provider = ShareEngineStateWithUiProvider()) {
    return (*provider)->ShowPostMessageBoxEx(title, message, legend, options, type, label_ids,
                                             label_count, ending_keys, key_count, button,
                                             ending_key);
  }
  if (!uefi::SystemTable().ConIn) return EFI_NOT_READY;
  if (!title || !message || (key_count > 0 && !ending_keys)) return EFI_INVALID_PARAMETER;
  TRY(CheckButtons(type, label_ids, label_count));

  TuiMessageBox box({.title = title,
                     .message = message,
                     .legend = TextOrEmpty(legend),
                     .type = type,
                     .style = static_cast<uint8_t>(options),
                     .label_ids = {label_ids, label_count}});
  if ((options & kClearScreenOption) != 0) ResetTextScreen();
  const MessageBoxOutcome outcome = RunMessageBoxLoop(
      box, {.keys = {ending_keys, key_count},
            .on_any_key = key_count == 0 && LayoutOf(type) == ButtonLayout::None});
  StoreIfWanted(button, std::get_if<uint8_t>(&outcome));
  StoreIfWanted(ending_key, std::get_if<PostKeyResult>(&outcome));
  return EFI_SUCCESS;
}

EFI_STATUS ShowPostInfoBox(const char16_t* title, const char16_t* message, uint64_t timeout_seconds,
                           EFI_EVENT* timer) {
  if (!Console()) return EFI_NOT_READY;
  if (const auto provider = ShareEngineStateWithUiProvider()) {
    return (*provider)->ShowPostInfoBox(title, message, timeout_seconds, timer);
  }
  const auto seconds = static_cast<uint32_t>(std::min<uint64_t>(timeout_seconds, UINT32_MAX));
  EFI_EVENT armed =
      TRY(OpenTextBoxes::Get().ShowTextInfoBox(TextOrEmpty(title), TextOrEmpty(message), seconds));
  if (armed) StoreIfWanted(timer, &armed);
  return EFI_SUCCESS;
}

EFI_STATUS ShowPostProgressBox(PostProgressRequest request, const char16_t* title,
                               const char16_t* message, const char16_t* legend, uint64_t percent,
                               void** box, PostKeyResult* pending_key) {
  if (!Console()) return EFI_NOT_READY;
  if (const auto provider = ShareEngineStateWithUiProvider()) {
    return (*provider)->ShowPostProgressBox(request, title, message, legend, percent, box,
                                            pending_key);
  }
  if (request < PostProgressRequest::Create || request > PostProgressRequest::Close) {
    return EFI_SUCCESS;
  }
  if (!box) return EFI_UNSUPPORTED;

  OpenTextBoxes& boxes = OpenTextBoxes::Get();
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

EFI_STATUS ShowPostMenu(EFI_HII_HANDLE strings, uint16_t title_id, uint16_t legend_id,
                        PostMenuItem* items, uint16_t item_count, uint16_t* selection) {
  if (!Console() || Post::Get().status < PostStatus::PostDone) return EFI_NOT_READY;
  if (const auto provider = ShareEngineStateWithUiProvider()) {
    return (*provider)->ShowPostMenu(strings, title_id, legend_id, items, item_count, selection);
  }
  if (!items || !selection) return EFI_INVALID_PARAMETER;
  return ShowTextMenu(strings ? strings : engine::EngineHiiHandle(), title_id, legend_id,
                      {items, item_count}, *selection);
}

EFI_STATUS ShowPostTextEntryBox(EFI_HII_HANDLE strings, uint16_t title_id,
                                PostTextEntryField* fields, uint16_t field_count,
                                PostTextEntryFilter filter) {
  if (!Console()) return EFI_NOT_READY;
  if (const auto provider = ShareEngineStateWithUiProvider()) {
    return (*provider)->ShowPostTextEntryBox(strings, title_id, fields, field_count, filter);
  }
  if (!fields) return EFI_INVALID_PARAMETER;
  return ShowTextEntryBox(strings, title_id, {fields, field_count}, filter);
}

}  // namespace vorq::post
