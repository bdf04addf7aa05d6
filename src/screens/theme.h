// The look that all screens share: colours, sizes, and style fragments for their layouts.
#pragma once

#include "gfx/color.h"
#include "gui/core/toolkit.h"
#include "screens/model/layout.h"

namespace vorq::screens::theme {

using enum gui::AttrTag;

inline constexpr gfx::Color kBackground = 0xFF14171C;
inline constexpr gfx::Color kPanel = 0xFF1E2229;
inline constexpr gfx::Color kDialog = 0xFF2B2C2D;
inline constexpr gfx::Color kText = 0xFFFFFFFF;
inline constexpr gfx::Color kSecondaryText = 0xFF9E9E9E;
inline constexpr gfx::Color kAccent = 0xFF1CECFE;
inline constexpr gfx::Color kChart = 0xFFF2B700;

inline constexpr int kTitleSize = 18;
inline constexpr int kBodySize = 14;

inline constexpr Style kFullScreen[] = {Box(0, 0, gui::kDesignWidth, gui::kDesignHeight)};

inline constexpr Style kBodyText[] = {
    {FontSize, kBodySize}, {ForegroundColor, kText}, {ForegroundDisabled, kSecondaryText}};
inline constexpr Style kTitleText[] = {kBodyText, {FontSize, kTitleSize}};

}  // namespace vorq::screens::theme
