// The forms inside Advanced Mode. A form's nodes are built once and kept; only the form that is
// shown hangs in the form area and has widgets.
#pragma once

#include <optional>

#include "engine/forms/records.h"
#include "screens/model/node.h"

namespace vorq::screens {

class EngineItem;
class Session;

// For the engine's pages from `first` up to, but without, `end`.
void BuildFormPages(Session& session, size_t first, size_t end);
// What was built for the page goes, for instance because the page is about to lose its package.
void RemoveFormPage(Session& session, const engine::PageRecord& page);
// For a form that has other rows now. It stays on the screen if it is there.
void RebuildFormPage(Session& session, const engine::PageRecord& page);

// Null when the form has not been built.
PageItemNode* FindFormPageNode(Session& session, engine::PageNumber page);
PageItemNode* FindFormPageNodeById(Session& session, uint16_t form_id);

// Builds the form if need be, and shows it in the form area. The focus goes to the row that had it
// last, else to the first.
void ShowFormPage(Session& session, engine::PageNumber page);
// Shows its form under that form's own tab, with the focus on it.
void ShowQuestion(Session& session, const engine::ControlRef& question);
// Goes back to the form from which the shown one was opened. At the top, asks whether to exit.
void LeaveFormPage(Session& session);

// The part of showing a form that does not count as a step into it.
enum class FormChange : uint8_t { AtOnce, Animated };
void PresentFormPage(Session& session, engine::PageNumber page, FormChange change);

// While forms are reached through the favourites tab: how many have been opened beyond its own.
std::optional<size_t>& Favourites(Session& session);

// The focus has entered or left the row.
void ShowControlRowHelp(Session& session, const EngineItem& row, bool focused);

}  // namespace vorq::screens
