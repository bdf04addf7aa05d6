// The card on which the user steps through the tuning choices.
#pragma once

#include "base/scope.h"
#include "screens/board/tuning_choice.h"
#include "screens/model/node.h"

namespace vorq::screens {

class KivTuningCard : Pinned {
 public:
  KivTuningCard(Session& session, PageItemNode& card);

  // Takes the choice up from the settings. The card must have its widgets.
  void Load();
  void Store() { setting_.SetKivModeSetting(choice_); }
  void OnDefaultsLoaded() { setting_.RememberOcmrSettings(); }

  void SelectNext() { Select(NextTuningChoice(choice_, hardware_)); }
  void SelectPrevious() { Select(PreviousTuningChoice(choice_, hardware_)); }

 private:
  void Select(KivTuningChoice choice);
  void UpdateKivProfileWidgets();

  Session& session_;
  PageItemNode& card_;
  uefi::Hardware& hardware_;
  KivModeSetting setting_;
  KivTuningChoice choice_ = KivTuningChoice::Normal;
};

}  // namespace vorq::screens
