// Dialogs that run a loop of their own and return with the answer. Each puts back the page that it
// interrupted, which may be another dialog.
#pragma once

#include <optional>
#include <vector>

#include "base/result.h"
#include "base/text.h"
#include "contracts/post_manager.h"
#include "pictures/ids.h"

namespace vorq::screens {

class Session;

// ---- Message boxes. Type Ok has one button, YesNo has those two, and any other Ok and Cancel.

enum class MessageBoxAnswer : uint8_t {
  Accepted = 0,  // Ok or Yes.
  Declined = 1,  // Cancel, No or Escape.
};

MessageBoxAnswer RunMessageBox(Session& session, StringView title, StringView message,
                               PostBoxType type = PostBoxType::Ok);
// The same with the driver's own strings.
MessageBoxAnswer ShowMessageBoxText(Session& session, StringId title, StringView message,
                                    PostBoxType type = PostBoxType::Ok);
MessageBoxAnswer ShowMessageBoxIds(Session& session, StringId title, StringId message,
                                   PostBoxType type = PostBoxType::Ok);

// The box for a number that is out of its range.
void ShowInvalidInputRange(Session& session);

// ---- A list of choices

struct PopupListRequest {
  String title;
  String help;  // Up to three lines.
  std::vector<String> items;
  uint16_t picture = pictures::kDialogList;
  bool offers_ok = true;  // Besides Cancel.
};

// The position of the chosen item: Ok chooses the highlighted one. EFI_ABORTED after Escape and
// EFI_UNSUPPORTED after Cancel; without items the latter, and a notice stays on the screen.
Result<size_t> RunPopupList(Session& session, const PopupListRequest& request);

// ---- Text entry

// Nothing when it was cancelled.
std::optional<String> AskForText(Session& session, StringView title, StringView prompt,
                                 StringView text, size_t max_length);
// `text` has room for `max_length` characters and a NUL. Null `strings`: the standard texts.
void RunTextEntryDialog(Session& session, EFI_HII_HANDLE strings, StringId title, StringId prompt,
                        char16_t* text, size_t max_length);

// ---- Progress. The box stays while the caller works; each call draws it and returns.

// Create shows no percentage. From 100 on, every update moves a row of dots.
void ShowProgressBox(Session& session, PostProgressRequest request, StringView title = {},
                     StringView message = {}, uint64_t percent = 0);

// ---- These three stand in for the POST manager's text boxes while a session runs. Other drivers
// call them with no context, so each finds the session that runs.

EFI_STATUS GuiShowPostMessageBox(const char16_t* title, const char16_t* message, PostBoxType type,
                                 uint8_t* button);
EFI_STATUS GuiShowPostMenu(EFI_HII_HANDLE strings, uint16_t title_id, uint16_t legend_id,
                           PostMenuItem* items, uint16_t item_count, uint16_t* selection);
EFI_STATUS GuiShowPostProgressBox(PostProgressRequest request, const char16_t* title,
                                  const char16_t* message, const char16_t* legend, uint64_t percent,
                                  void** box, PostKeyResult* pending_key);

}  // namespace vorq::screens
