// Which page, dialog or popup is in front and has the keys.
#pragma once

#include "screens/model/node.h"

namespace vorq::screens {

class Session;

// Makes the tree's widgets if it has none, brings it to the front, performs what is marked in it
// and gives it the focus: on `focus` if that is in the tree, else on its first focusable widget.
void ShowPage(Session& session, PageItemNode& page, const ItemRecord* focus = nullptr);
// Returns to the screen under the dialogs, with the focus where it was.
void ShowCurrentScreen(Session& session);
// Whether ShowPage showed it last. False for null.
bool IsCurrentPage(const Session& session, const PageItemNode* page);
// Makes the page the screen that dialogs return to. Without `focus`, its root is the focus record.
void SetCurrentScreen(Session& session, PageItemNode& page, ItemRecord* focus = nullptr);

// What Escape does on a dialog: it ends the nested loop of a modal one, and leaves any other.
void DismissDialog(Session& session);

enum class PageTrait : uint8_t {
  ShowsSettings,  // RefreshSetupScreens and RefreshBootScreens mark it.
  ShowsBootList,  // RefreshBootScreens marks it.
  HidesKeyboard,  // The on-screen keyboard is hidden while it is in front.
};
// Holds for as long as the page lives.
void AddPageTrait(Session& session, PageItemNode& page, PageTrait trait);

// After many values changed, or the language. The pages follow when they are next refreshed.
void RefreshSetupScreens(Session& session);
void RefreshBootScreens(Session& session);

}  // namespace vorq::screens
