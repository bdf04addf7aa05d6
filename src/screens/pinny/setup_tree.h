// A form's questions as a tree, with those of its sub-forms below the links to them.
#pragma once

#include <functional>

#include "engine/forms/records.h"
#include "screens/model/node.h"

namespace vorq::engine {
class Engine;
}  // namespace vorq::engine

namespace vorq::screens {

class Session;

// Gives a new node's item its text and its handlers.
using BindQuestion = std::function<void(OwnItem& item, const engine::ControlRef& question)>;

void AddFormTreeItems(engine::Engine& engine, PageItemNode& tree, const engine::PageRecord& form,
                      const BindQuestion& bind);

// The forms of the platform's own formset that have a tree to themselves.
std::vector<engine::PageRef> ListTopLevelForms(Session& session);

}  // namespace vorq::screens
