// The version and the year in the driver's title lines.
#pragma once

#include "base/text.h"

namespace vorq::engine {

class Languages;

// Fills the format with the major, minor, build and year that the board's provider reports.
Result<String> FormatFirmwareVersionString(StringView format);

// Completes the version line in every language, with the built-in version if there is no provider.
void UpdateVersionStringAllLanguages(Languages& languages);
// The same, and the year of the title line.
void PatchBuildYearStrings(Languages& languages);

}  // namespace vorq::engine
