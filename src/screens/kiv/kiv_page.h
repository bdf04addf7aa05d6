// Kiv Mode: the whole machine on one page.
#pragma once

#include "screens/model/node.h"

namespace vorq::engine {
class VariableCache;
}  // namespace vorq::engine

namespace vorq::screens {

class Session;

// Once in a session, when the variables are cached.
void PrepareKivModePage(Session& session);
// Null before that.
PageItemNode* KivModePage(const Session& session);

// Whether the settings in `cache` have the setup open on it.
bool StartsInKivMode(engine::VariableCache& cache);
// Makes it the current screen, with the settings as they are now cached.
void ShowKivModePage(Session& session);
// Hands what the page holds back to the engine and shows Advanced Mode.
void LeaveKivModePage(Session& session);

// The page holds a dragged boot order and a tuning choice back from the variable cache until it is
// left or saved. The first hands over the order; the second both, if it is the current screen.
void StageKivBootOrder(const Session& session);
void StoreKivEdits(const Session& session);
// After the defaults were loaded: their overclocking settings are no customization.
void OnKivDefaultsLoaded(const Session& session);

// After the CPU fan's curve has changed.
void UpdateKivFanPreview(Session& session);

}  // namespace vorq::screens
