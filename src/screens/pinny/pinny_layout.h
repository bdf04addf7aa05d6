// The parts of the favourites editor, and how they look.
#pragma once

#include "screens/model/node.h"

namespace vorq::screens {

enum class PinnyId {
  Root,

  Header,
  HeaderRule,
  Emblem,
  Wordmark,
  TreeIcon,
  TreeHeading,
  ListIcon,
  ListHeading,

  PageColumn,
  PageList,
  PageButton,

  TreeArea,
  Tree,
  QuestionNode,
  FormNode,  // It has the questions of a sub-form below it.

  TreeBar,
  PageUp,
  PageDown,
  ExpandToggle,

  ListArea,
  List,
  Favourite,

  HelpPanel,
  HelpIcon,
  QuestionHelp,
  HelpRule,
  KeyHelp,

  Footer,
  FooterRule,
  RecoverDefault,
  DeleteAll,
  Exit,
};

// The page with its lists empty and no handlers.
NodeRef BuildPinnyEditorPage();

// Gives the button the text and the picture of what it does next. Its widget is made anew.
void ShowExpandToggle(Session& session, PageItemNode& button, bool expanded);

}  // namespace vorq::screens
