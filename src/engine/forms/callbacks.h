// Calls into the drivers that own the forms.
//
// An edit goes: SavePreviousValue (and SavePreviousString for a password), SetVariableValue,
// and for an interactive control RunControlCallback with CallbackKind::Change.
#pragma once

#include "base/result.h"
#include "base/text.h"
#include "engine/forms/records.h"

namespace vorq::engine {

class Engine;

enum class CallbackKind : uint8_t {
  Change,  // CHANGING and, once that succeeded, CHANGED.
  Retrieve,
  FormOpen,
  FormClose,
  DefaultStandard,
  DefaultManufacturing,
};

// Sends the control's value to its owner and caches what the owner makes of it. While the owner
// decides, and after it refused (any error but EFI_NOT_FOUND), the cache holds the previous value.
EFI_STATUS RunControlCallback(Engine& engine, const ControlRecord& control, CallbackKind kind);

// Keeps an interactive control's cached value for the next RunControlCallback; null keeps none.
void SavePreviousValue(Engine& engine, const ControlRecord* control);
// Keeps the text typed for an interactive password likewise.
void SavePreviousString(Engine& engine, const ControlRecord* control, StringView text);

// Runs one kind of callback for every interactive control.
void SendFormCallbacks(Engine& engine, CallbackKind kind);
// Sends CHANGED with a 64-bit value; the owner's answer is not used.
EFI_STATUS NotifyQuestionChanged(Engine& engine, EFI_HII_HANDLE handle, uint16_t question_id,
                                 uint64_t value);
// Sends CHANGING for an ACTION that refreshes periodically.
EFI_STATUS SendActionCallback(Engine& engine, const ControlRecord& control);

// Reads the control's storage again: a new value replaces the cached one, an unchanged one gets a
// RETRIEVE callback.
EFI_STATUS RefreshControlValue(Engine& engine, const ControlRecord& control);

// Whether the control stores into the setup or the hard-disk password record.
bool IsPasswordVariableControl(const ControlRecord& control);

// Carries out what an owner asked for in a callback.
void HandleBrowserActionRequest(Engine& engine, EFI_BROWSER_ACTION_REQUEST request);

}  // namespace vorq::engine
