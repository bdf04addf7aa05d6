// Some questions stand for a whole list: a row for each boot option, add-in page, drive and so on.
#pragma once

#include <vector>

#include "base/text.h"
#include "engine/forms/records.h"
#include "screens/model/node.h"

namespace vorq::engine {
class Engine;
}  // namespace vorq::engine

namespace vorq::screens {

class Session;

// What the list of a special control runs over: SpecialControlRow::list_kind.
enum class ListKind : uint32_t {
  BootOptions = 1,
  SetupActions = 2,
  OwnerEntries = 3,
  Languages = 5,
  LegacyGroups = 7,
  SecuredDrives = 8,
  AddInPages = 14,
  DriverHealth = 16,
  ControllerHealth = 17,
  DriverOptions = 18,
};

bool IsSpecialControl(engine::Engine& engine, const engine::ControlRecord& control);

// Appends one row for each entry of the control's list. The boot manager's lists come from the
// session's POST state.
void ExpandSpecialControlRows(Session& session, PageItemNode& body,
                              const engine::ControlRef& control);

// One position of an order: the copy of the question that chooses its option, and its row's prompt.
struct OrderPositionRow {
  engine::ControlRef copy;
  String prompt;
};

// The rows that a question choosing the options of the boot or driver order expands to, as its
// form shows them; none for any other question.
std::vector<OrderPositionRow> ListOrderPositionRows(Session& session,
                                                    const engine::ControlRef& control);

// Before a form is shown: builds its lists again, in place. True when it has any; the form page is
// then marked for a rebuild.
bool RefreshSpecialControlRows(Session& session, PageItemNode& form_page,
                               const engine::PageRecord& page);

// Acts for a link that is an entry of a list. True when the link is not to be followed.
bool ActivateSpecialControl(Session& session, engine::ControlRecord& control);

}  // namespace vorq::screens
