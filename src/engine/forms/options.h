// The choices and the width of a control's value, read from its IFR each time.
#pragma once

#include <vector>

#include "engine/forms/records.h"

namespace vorq::engine {

class Engine;

struct ControlOption {
  uint16_t string_id = 0;
  uint64_t value = 0;
};

struct ControlOptions {
  EFI_HII_HANDLE strings = nullptr;  // The package that holds the options' texts.
  std::vector<ControlOption> options;
};

// "Disabled" and "Enabled" for a checkbox; otherwise the options that no SUPPRESS_IF hides now.
ControlOptions GetControlOptions(Engine& engine, const ControlRecord& control);

// The size of the first visible option's value; 1 without one.
size_t GetFirstOptionWidth(Engine& engine, const ControlRecord& control);

// The size of the value as the screens hold it; for an ordered list, its number of entries.
size_t GetControlValueWidth(const ControlRecord& control);

// The bytes that the value takes in its variable, for ordered lists too.
size_t GetControlStorageWidth(const ControlRecord& control);

}  // namespace vorq::engine
