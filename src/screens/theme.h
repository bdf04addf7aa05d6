// The look that all screens share: colours, sizes, and style fragments for their layouts. A row
// adds the place: `{Id::Save, {At(520, 534), theme::kButton}}`.
#pragma once

#include "gfx/color.h"
#include "gui/core/toolkit.h"
#include "gui/resources/fonts.h"
#include "pictures/ids.h"
#include "screens/model/layout.h"

namespace vorq::screens::theme {

using enum gui::AttrTag;

// ---- Colours. Backgrounds are opaque and flat, which is what keeps painting cheap.

inline constexpr gfx::Color kBackground = 0xFF14171C;
inline constexpr gfx::Color kPanel = 0xFF1E2229;
inline constexpr gfx::Color kDialog = 0xFF2B2C2D;
inline constexpr gfx::Color kRule = 0xFF2F353E;     // Hairlines on a page or a panel.
inline constexpr gfx::Color kOutline = 0xFF4A4E55;  // Frames of fields, hairlines in a dialog.
inline constexpr gfx::Color kField = 0xFF101317;
inline constexpr gfx::Color kButtonFace = 0xFF3C4046;
inline constexpr gfx::Color kHover = 0xFF262C35;
inline constexpr gfx::Color kFocusedRow = 0xFF0C525D;
inline constexpr gfx::Color kText = 0xFFFFFFFF;
inline constexpr gfx::Color kSoftText = 0xFFD5D9DE;
inline constexpr gfx::Color kSecondaryText = 0xFF9E9E9E;
inline constexpr gfx::Color kAccent = 0xFF1CECFE;
inline constexpr gfx::Color kFocusedButton = 0xCC1CECFE;
inline constexpr gfx::Color kTextOnAccent = 0xFF071417;
inline constexpr gfx::Color kChart = 0xFFF2B700;

// ---- Sizes and the values of some attributes

inline constexpr int kTitleSize = 18;
inline constexpr int kFieldSize = 15;
inline constexpr int kBodySize = 14;
inline constexpr int kSmallSize = 13;

// For LabelHAlign and LabelVAlign.
enum class Align : uint8_t { Start, Centre, End };

// ---- Areas

inline constexpr Style kFullScreen[] = {Box(0, 0, gui::kDesignWidth, gui::kDesignHeight)};
inline constexpr Style kPage[] = {kFullScreen, {BackgroundColor, kBackground}};

// ---- Labels

inline constexpr Style kBodyText[] = {
    {FontSize, kBodySize}, {ForegroundColor, kText}, {ForegroundDisabled, kSecondaryText}};
inline constexpr Style kTitleText[] = {
    kBodyText, {FontSize, kTitleSize}, {FontFile, gui::kMediumFont}};
inline constexpr Style kHeadingText[] = {
    kBodyText, {ForegroundColor, kAccent}, {FontFile, gui::kMediumFont}};
inline constexpr Style kCaptionText[] = {
    kBodyText, {FontSize, kSmallSize}, {ForegroundColor, kSecondaryText}};
inline constexpr Style kMiddle[] = {{LabelVAlign, Align::Centre}};
inline constexpr Style kCentred[] = {kMiddle, {LabelHAlign, Align::Centre}};

// ---- Buttons

inline constexpr Style kButton[] = {
    Sized(130, 35),
    kBodyText,
    kCentred,
    {FontFile, gui::kMediumFont},
    {BackgroundColor, kButtonFace},
    {BackgroundHover, kOutline},
    {BackgroundFocused, kFocusedButton},
    {BackgroundHoverFocused, kAccent},
    {BackgroundDisabled, kRule},
    {ForegroundHover, kText},
    {ForegroundFocused, kTextOnAccent},
    {ForegroundHoverFocused, kTextOnAccent},
};

// Text that lights up, on a bar or in a header.
inline constexpr Style kQuietButton[] = {
    kBodyText,
    {ForegroundColor, kSoftText},
    {ForegroundHover, kAccent},
    {ForegroundFocused, kAccent},
    {ForegroundHoverFocused, kAccent},
    {BackgroundFocused, kFocusedRow},
    {BackgroundHoverFocused, kFocusedRow},
};

// The same, as wide as its text and a 20-pixel icon before it. Give it IconId for each look.
inline constexpr Style kShortcutButton[] = {
    kQuietButton,  {Height, 28},   {LayoutWidth, 220},
    {IconMode, 1}, {IconSize, 20}, {FaceAutoSize, true},
};

// ---- Fields. The frame of each lies three pixels inside its box.

inline constexpr Style kFieldFrame[] = {
    {FontSize, kFieldSize},
    {ForegroundColor, kText},
    {ForegroundHover, kText},
    {ForegroundFocused, kText},
    {ForegroundHoverFocused, kText},
    {ForegroundDisabled, kSecondaryText},
    {DrawShadow, false},
    {BodyNormal, kField},
    {BodyHover, kField},
    {BodyFocused, kField},
    {BodyHoverFocused, kField},
    {BodyDisabled, kBackground},
    {OutlineNormal, kOutline},
    {OutlineHover, kSecondaryText},
    {OutlineFocused, kAccent},
    {OutlineHoverFocused, kAccent},
    {OutlineDisabled, kRule},
};

// In these two, LabelHAlign aligns vertically.
inline constexpr Style kEditBox[] = {kFieldFrame, {LabelHAlign, Align::Centre}, {LabelX, 12}};

inline constexpr Style kListRows[] = {
    {MinHeight, 28},
    {RowForeground, kText},
    {RowForegroundHover, kText},
    {RowBackgroundHover, kHover},
    {RowForegroundFocused, kTextOnAccent},
    {RowBackgroundFocused, kFocusedButton},
    {RowForegroundHoverFocused, kTextOnAccent},
    {RowBackgroundHoverFocused, kAccent},
};

inline constexpr Style kComboBox[] = {
    kEditBox,
    kListRows,
    {Height, 36},
    {InsetX, 6},
    {InsetY, 7},
    {LabelX, 6},
    {DropButtonWidth, 16},
    {DropButtonHeight, 16},
    {ImageId, pictures::kDropDown},
    {ImageIdHover, pictures::kDropDownActive},
    {ImageIdFocused, pictures::kDropDownActive},
};

// It keeps the height that it is given, and scrolls.
inline constexpr Style kListBox[] = {kFieldFrame, kListRows, {RowsAutoSize, false}};

inline constexpr Style kSwitch[] = {
    Sized(96, 24),
    {ForegroundColor, kText},
    {ForegroundHover, kText},
    {ForegroundFocused, kText},
    {ForegroundHoverFocused, kText},
    {ForegroundDisabled, kSecondaryText},
    {SwitchOnId, pictures::kSwitchOn},
    {SwitchOffId, pictures::kSwitchOff},
    {SwitchOnIdHover, pictures::kSwitchOnActive},
    {SwitchOffIdHover, pictures::kSwitchOffActive},
    {SwitchOnIdFocused, pictures::kSwitchOnActive},
    {SwitchOffIdFocused, pictures::kSwitchOffActive},
    {SwitchOnIdHoverFocused, pictures::kSwitchOnActive},
    {SwitchOffIdHoverFocused, pictures::kSwitchOffActive},
    {SwitchOnIdDisabled, pictures::kSwitchOnDisabled},
    {SwitchOffIdDisabled, pictures::kSwitchOffDisabled},
};

inline constexpr Style kClock[] = {
    Sized(170, 36),
    {ForegroundColor, kText},
    {ForegroundHover, kAccent},
    {ForegroundFocused, kAccent},
    {IconId, pictures::kClockButton},
};

}  // namespace vorq::screens::theme
