// Kiv Mode: the whole machine on one page.
#pragma once

#include "screens/model/node.h"

namespace vorq::screens {

class Session;

// Once in a session, when the variables are cached.
void PrepareKivModePage(Session& session);
// Null before that.
PageItemNode* KivModePage();

// Whether the settings have the setup open on it.
bool StartsInKivMode();
// Makes it the current screen, with the settings as they are now cached.
void ShowKivModePage();
// Hands what the page holds back to the engine and shows Advanced Mode.
void LeaveKivModePage();

// The page holds a dragged boot order and a tuning choice back from the variable cache until it is
// left or saved. The first hands over the order; the second both, if it is the current screen.
void StageKivBootOrder();
void StoreKivEdits();
// After the defaults were loaded: their overclocking settings are no customization.
void OnKivDefaultsLoaded();

// After the CPU fan's curve has changed.
void UpdateKivFanPreview();

}  // namespace vorq::screens
