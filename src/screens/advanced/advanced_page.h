// Advanced Mode: the tabbed page that shows the forms.
#pragma once

#include "base/status.h"
#include "screens/model/node.h"

namespace vorq::screens {

class Session;

enum class AdvancedId {
  Root,

  Header,
  BoardImage,
  Wordmark,
  ModeName,
  HeaderRule,
  Shortcuts,
  LanguageButton,
  PinnyButton,
  ZuvoButton,
  HotKeysButton,
  Clock,

  SetupContainer,
  FormArea,
  TabRule,
  TabBar,
  Tab,
  HelpRule,
  HelpIcon,
  HelpText,

  RightColumn,

  Footer,
  FooterRule,
  VersionLine,
  BottomBar,
  BarSeparator,
  LastModifiedButton,
  KivModeButton,
  FaqButton,
};

void BuildAdvancedModePage(Session& session);
// Null before it has been built.
PageItemNode* AdvancedModePage(Session& session);

// Makes it the current screen and shows it on the start form, or without that on the first tab,
// with the focus in the form. EFI_NOT_FOUND, and nothing shown, when there is no tab.
EFI_STATUS ShowAdvancedModeStartForm(Session& session);
// The same on the form that it showed last, with that form's values and lists up to date.
void ShowAdvancedModePage(Session& session);

}  // namespace vorq::screens
