#include "screens/advanced/advanced_layout.h"

#include "gui/widgets/containers/flow_layout.h"
#include "gui/widgets/containers/page_container.h"
#include "screens/advanced/advanced_page.h"
#include "screens/theme.h"

namespace vorq::screens {
namespace {

using enum gui::AttrTag;
using Id = AdvancedId;

constexpr Style kHintedShortcut[] = {theme::kShortcutButton, {ReportHover, true}};
constexpr Style kRule[] = {{BackgroundColor, theme::kRule}};

constexpr LayoutRow kLayout[] = {
    {Id::Root, {theme::kPage, {FocusWrapMode, gui::FocusWrapMode::RowWithTab}}},

    {Id::Header,
     {Box(0, 0, 1024, 80),
      {BackgroundColor, theme::kPanel},
      {FocusWrapMode, gui::FocusWrapMode::ClosedRow}}},
    {Id::BoardImage, {PictureBox(24, 12, 28, 28), {ImageId, pictures::kEmblem}}},
    {Id::Wordmark, {PictureBox(60, 14, 104, 24), {ImageId, pictures::kWordmark}}},
    {Id::ModeName,
     {Box(180, 9, 600, 36),
      {FontSize, 20},
      {FontFile, gui::kLightFont},
      {ForegroundColor, theme::kSoftText},
      theme::kMiddle}},
    {Id::HeaderRule, {Box(0, 79, 1024, 1), kRule}},
    {Id::Shortcuts, {Box(26, 47, 804, 28), {Spacing, 24}, {NoWrap, true}}},
    {Id::LanguageButton, {kHintedShortcut, {IconId, pictures::kLanguage}}},
    {Id::PinnyButton, {kHintedShortcut, {IconId, pictures::kFavourite}}},
    {Id::ZuvoButton, {kHintedShortcut, {IconId, pictures::kFanControl}}},
    {Id::HotKeysButton, {kHintedShortcut, {IconId, pictures::kHotKeys}}},
    {Id::Clock, {At(848, 22), theme::kClock}},

    {Id::SetupContainer, {Box(0, 96, 840, 590)}},
    {Id::TabBar, {Box(44, 0, 749, 29), {Spacing, 30}, {TrackSelection, true}}},
    {Id::Tab,
     {Sized(120, 29),
      {LayoutWidth, 180},
      {FaceAutoSize, true},
      {ActivateOnFocus, true},
      {FontSize, 18},
      {ForegroundColor, theme::kSoftText},
      {ForegroundHover, theme::kText},
      {ForegroundFocused, theme::kAccent},
      {ForegroundHoverFocused, theme::kAccent},
      {ForegroundSelected, theme::kAccent},
      {ImageIdFocused, pictures::kActiveTab},
      {ImageIdHoverFocused, pictures::kActiveTab}}},
    {Id::TabRule, {Box(24, 29, 796, 1), kRule}},
    {Id::FormArea,
     {At(0, 30), Sized(kFormAreaSize.width, kFormAreaSize.height), {ClipChildren, true}}},
    {Id::HelpRule, {Box(24, 502, 796, 1), kRule}},
    {Id::HelpIcon, {PictureBox(24, 513, 20, 20), {ImageId, pictures::kHelp}}},
    {Id::HelpText,
     {Box(50, 514, 777, 72), theme::kCaptionText, {ForegroundColor, theme::kSoftText}}},

    {Id::RightColumn, {Box(844, 80, 180, 608), {BackgroundColor, theme::kPanel}}},

    {Id::Footer, {Box(0, 688, 1024, 80), {BackgroundColor, theme::kPanel}}},
    {Id::FooterRule, {Box(0, 688, 1024, 1), kRule}},
    {Id::VersionLine,
     {Box(0, 738, 1024, 24), theme::kCaptionText, {FontSize, 14}, theme::kCentred}},
    {Id::BottomBar, {Box(0, 700, 1018, 28), {FlowMode, gui::FlowMode::FromBottomRight}}},
    {Id::BarSeparator, {Sized(1, 28), {BackgroundColor, theme::kOutline}}},
    {Id::LastModifiedButton, {theme::kShortcutButton, {IconId, pictures::kHistory}}},
    {Id::KivModeButton, {theme::kShortcutButton, {IconId, pictures::kOverview}}},
    {Id::FaqButton, {kHintedShortcut, {IconId, pictures::kSearch}}},
};

}  // namespace

LayoutTable AdvancedFrameLayout() { return kLayout; }

}  // namespace vorq::screens
