// The colour switches inside the texts that describe the board.
#pragma once

#include "base/format.h"

namespace vorq::screens {

inline constexpr StringView kGreyText = u"\x1b[;37;m";
inline constexpr StringView kWhiteText = u"\x1b[;45;m";
inline constexpr StringView kWarningText = u"\x1b[;42;m";

// Stands for a reading or a device that is not there, in every language.
inline constexpr StringView kAbsent = u"N/A";

inline String LabelledLine(StringView label, StringView value) {
  return Format(u"%s%s: %s%s", kGreyText, label, kWhiteText, value);
}

}  // namespace vorq::screens
