// The rows of a form, one for each control, and how they are kept current.
#pragma once

#include "screens/model/node.h"
#include "screens/rows/engine_item.h"

namespace vorq::screens {

class Session;

// The element ids of a form, by which the form pages' layout addresses its nodes.
enum class RowRole {
  FormPage,
  FormBody,  // The list inside a form page that holds the rows.

  Row,
  TextRow,  // Also of a subtitle and a separator.
  DateTimeRow,
  LinkRow,

  LinkArrow,
  Prompt,
  ButtonPrompt,  // Of a link, a password and an action.
  SubtitlePrompt,
  TextPrompt,
  CheckboxPrompt,
  OneOfPrompt,
  Separator,

  LiveTiming,
  LiveVoltage,

  TextValue,
  DateValue,
  TimeValue,
  OneOfValue,
  CheckboxValue,
  EditValue,
};

// Appends the row of one control: a link's arrow, the prompt and, where there is one, the value.
// Null for a control with nothing to show. The caller applies the layout.
PageItemNode* BuildControlRow(engine::Engine& engine, PageItemNode& body,
                              const engine::ControlRef& control, const RowTexts& texts = {});
// Appends the rows of all the page's controls, with the special ones expanded.
void BuildFormRows(Session& session, PageItemNode& body, const engine::PageRecord& page);

// A node that shows and edits the control's value; null when it has none.
NodeRef MakeValueNode(engine::Engine& engine, const engine::ControlRef& control);

// The first body in the subtree that is visible or has no widget yet.
PageItemNode* FindFormBody(PageItemNode& node);

// These mark what has changed; a refresh of the tree shows it.
void UpdateControlRowValues(PageItemNode& row, bool reread_prompt);
void UpdateFormRows(PageItemNode& form_page);
// Brings the form on the screen up to date after a value has changed.
void RefreshCurrentPage(Session& session);

// After how many page ticks the control asks to be read again; 0 for never.
uint8_t GetRefreshTicks(const engine::ControlRecord& control);
// The one-second step of the controls that ask to be read periodically; true when one was.
bool TickRefreshingControls(const Session& session, PageItemNode& form_page);
// What the Advanced Mode page does with its tick: that step for the current form, and the refresh.
void TickCurrentForm(Session& session);

}  // namespace vorq::screens
