// What all dialogs have in common: a band across the dimmed screen, with a picture and a title.
//
//   constexpr PageTableRow kRows[] = {
//       {Id::Field, DialogPart::Root, EditBox},
//       {DialogPart::Ok, DialogPart::Root, PushButton, strings::kBoxOk, OnOk},
//   };
//   page = BuildDialog(session, {pictures::kDialogEdit, strings::kTitle}, kRows, kLayout);
//   ShowDialog(session, *page);
#pragma once

#include "gui/core/application.h"
#include "screens/model/page_table.h"

namespace vorq::screens {

class Session;

enum class DialogPart {
  // The frame has these. Escape on the root dismisses the dialog.
  Root,
  Backdrop,
  Band,
  Edge,
  Picture,
  Title,
  // A dialog lists those of these that it needs among its own rows; the frame lays them out.
  Message,
  Ok,
  Cancel,
};

// The column that a dialog's content keeps to, and where its texts begin.
inline constexpr int kDialogLeft = 225;
inline constexpr int kDialogWidth = 565;
inline constexpr int kDialogTop = 229;
inline constexpr int kDialogMessageTop = 279;

struct DialogFrame {
  uint16_t picture = 0;  // 64 x 64.
  StringId title = kNoString;
  int top = kDialogTop;
  int height = 350;  // The buttons lie in the last 45 pixels.
  int left = kDialogLeft;
};

// `layout` places the dialog's own rows, and may refine what the frame gives any DialogPart.
NodeRef BuildDialog(Session& session, const DialogFrame& frame, PageTable rows,
                    LayoutTable layout = {});

// Gives an own item a text that is none of the driver's strings.
void SetItemText(PageItemNode& node, String text);

// Takes the focus from its widget, which commits an entry that is still being typed.
void FinishPendingEdit(Session& session);

// Shows the page and returns. Neither an entry nor a press carries over into it.
void ShowDialog(Session& session, PageItemNode& page, const ItemRecord* focus = nullptr);

// The page that is in front now, dialog or not, and the item that has the focus in it.
class Interruption {
 public:
  explicit Interruption(Session& session);

  // Shows that page again, or the current screen when it is gone.
  void Resume() const;

 private:
  Session* session_;
  WeakPtr<PageItemNode> page_;
  WeakPtr<ItemRecord> focus_;
};

// A dialog with a loop of its own. Any number may be open, one over the other.
class ModalDialog : Pinned {
 public:
  ModalDialog(Session& session, NodeRef page);

  PageItemNode& operator[](ElementId id) const { return (*page_)[id]; }

  // Returns after Close or Escape, with the page gone and the interrupted one back.
  void Run();
  void Close() { loop_.Exit(); }

 private:
  Session& session_;
  NodeRef page_;
  gui::ModalLoop loop_;
};

}  // namespace vorq::screens
