#include "screens/pinny/pinny_layout.h"

#include "gui/widgets/containers/page_container.h"
#include "screens/model/item_passes.h"
#include "screens/model/page_table.h"
#include "screens/model/restyle.h"
#include "screens/theme.h"
#include "strings/pinny.h"
#include "strings/zuvo.h"

namespace vorq::screens {
namespace {

using enum gui::AttrTag;
using enum gui::WidgetType;
using Id = PinnyId;

// Tab follows this order.
constexpr PageTableRow kPage[] = {
    {Id::Root, kNoParent, PageContainer},
    {Id::Header, Id::Root, StateImage},
    {Id::HeaderRule, Id::Root, StateImage},
    {Id::Emblem, Id::Root, StateImage},
    {Id::Wordmark, Id::Root, StateImage},
    {Id::TreeIcon, Id::Root, StateImage},
    {Id::TreeHeading, Id::Root, Label, strings::kSetupTreeMap},
    {Id::ListIcon, Id::Root, StateImage},
    {Id::ListHeading, Id::Root, Label, strings::kPinnyHeading},

    {Id::PageColumn, Id::Root, PageContainer},
    {Id::PageList, Id::PageColumn, VerticalListContainer},
    {Id::TreeArea, Id::Root, PageContainer},
    {Id::ListArea, Id::Root, PageContainer},
    {Id::List, Id::ListArea, VerticalListContainer},

    {Id::TreeBar, Id::Root, PageContainer},
    {Id::ExpandToggle, Id::TreeBar, PushButton, strings::kExpandAll},
    {Id::PageUp, Id::TreeBar, PushButton},
    {Id::PageDown, Id::TreeBar, PushButton},

    {Id::HelpPanel, Id::Root, StateImage},
    {Id::HelpIcon, Id::Root, StateImage},
    {Id::KeyHelp, Id::Root, Label, strings::kPinnyKeys},
    {Id::HelpRule, Id::Root, StateImage},
    {Id::QuestionHelp, Id::Root, Label},

    {Id::Footer, Id::Root, StateImage},
    {Id::FooterRule, Id::Root, StateImage},
    {Id::RecoverDefault, Id::Root, PushButton, strings::kRecoverDefault},
    {Id::DeleteAll, Id::Root, PushButton, strings::kDeleteAll},
    {Id::Exit, Id::Root, PushButton, strings::kExitEsc},
};

constexpr Style kPanel[] = {{BackgroundColor, theme::kPanel}};
// Left and Right lead from one of these to the next.
constexpr Style kArea[] = {kPanel, {FocusWrapMode, gui::FocusWrapMode::LeaveAtEnds}};
constexpr Style kRule[] = {{BackgroundColor, theme::kRule}};

constexpr Style kListEntry[] = {
    theme::kBodyText,
    theme::kMiddle,
    {FontSize, theme::kFieldSize},
    {LabelX, 12},
    {BackgroundHover, theme::kHover},
    {BackgroundFocused, theme::kFocusedRow},
    {BackgroundHoverFocused, theme::kFocusedRow},
    {ForegroundHover, theme::kText},
    {ForegroundFocused, theme::kText},
    {ForegroundHoverFocused, theme::kText},
};

constexpr Style kTreeNode[] = {
    {Width, 442},
    {AutoHeight, true},
    {FontSize, theme::kFieldSize},
    {LabelVAlign, theme::Align::Centre},
    {TreeSpacing, 5},
    {HoverImageId, pictures::kAddFavourite},
    {HoverInZoneImageId, pictures::kAddFavouriteActive},
};

constexpr Style kArrowButton[] = {theme::kQuietButton, Sized(60, 30)};

constexpr LayoutRow kLayout[] = {
    {Id::Root, {theme::kPage, {FocusWrapMode, gui::FocusWrapMode::RowWithTab}}},
    {Id::Header, {Box(0, 0, 1024, 52), kPanel}},
    {Id::HeaderRule, {Box(0, 52, 1024, 1), kRule}},
    {Id::Emblem, {PictureBox(24, 12, 28, 28), {ImageId, pictures::kEmblem}}},
    {Id::Wordmark, {PictureBox(60, 14, 104, 24), {ImageId, pictures::kWordmark}}},
    {Id::TreeIcon, {PictureBox(24, 72, 20, 20), {ImageId, pictures::kSetupTree}}},
    {Id::TreeHeading, {Box(52, 66, 560, 32), theme::kTitleText, theme::kMiddle}},
    {Id::ListIcon, {PictureBox(628, 72, 20, 20), {ImageId, pictures::kFavourite}}},
    {Id::ListHeading, {Box(657, 66, 349, 32), theme::kTitleText, theme::kMiddle}},

    {Id::PageColumn, {Box(15, 108, 127, 564), kArea}},
    {Id::PageList, {Box(0, 8, 127, 550)}},
    {Id::PageButton, {Sized(127, 40), kListEntry, {FontFile, gui::kMediumFont}}},

    {Id::TreeArea, {Box(143, 108, 469, 516), kArea}},
    {Id::Tree, {Box(8, 2, 459, 512), {StartOffset, 12}, {Spacing, 5}}},
    {Id::QuestionNode, {kTreeNode}},
    {Id::FormNode,
     {kTreeNode,
      {Expandable, true},
      {ExpandedArrowId, pictures::kTreeExpanded},
      {CollapsedArrowId, pictures::kTreeCollapsed}}},

    {Id::TreeBar, {Box(143, 625, 469, 47), kArea}},
    {Id::ExpandToggle, {At(12, 10), theme::kShortcutButton, {IconId, pictures::kExpandAll}}},
    {Id::PageUp,
     {At(333, 9),
      kArrowButton,
      {ImageId, pictures::kStepUp},
      {ImageIdHover, pictures::kStepUpActive},
      {ImageIdFocused, pictures::kStepUpActive}}},
    {Id::PageDown,
     {At(401, 9),
      kArrowButton,
      {ImageId, pictures::kStepDown},
      {ImageIdHover, pictures::kStepDownActive},
      {ImageIdFocused, pictures::kStepDownActive}}},

    {Id::ListArea, {Box(624, 108, 382, 357), kArea}},
    {Id::List, {Box(8, 2, 372, 353), {StartOffset, 6}}},
    {Id::Favourite,
     {Sized(356, 28),
      kListEntry,
      {SecondaryIconId, pictures::kRemoveFavourite},
      {SecondaryIconInZoneId, pictures::kRemoveFavouriteActive}}},

    {Id::HelpPanel, {Box(624, 477, 382, 195), kPanel}},
    {Id::HelpIcon, {PictureBox(631, 489, 20, 20), {ImageId, pictures::kHelp}}},
    {Id::KeyHelp, {Box(657, 490, 341, 64), theme::kBodyText, {ForegroundColor, theme::kSoftText}}},
    {Id::HelpRule, {Box(657, 560, 337, 1), kRule}},
    {Id::QuestionHelp, {Box(657, 570, 341, 96), theme::kCaptionText}},

    {Id::Footer, {Box(0, 688, 1024, 80), kPanel}},
    {Id::FooterRule, {Box(0, 688, 1024, 1), kRule}},
    {Id::RecoverDefault, {At(408, 710), theme::kButton, {Width, 230}}},
    {Id::DeleteAll, {At(654, 710), theme::kButton, {Width, 168}}},
    {Id::Exit, {At(838, 710), theme::kButton, {Width, 168}}},
};

}  // namespace

NodeRef BuildPinnyEditorPage() { return BuildItemTree(kPage, kLayout); }

void ShowExpandToggle(Session& session, PageItemNode& button, bool expanded) {
  button.Own().text = expanded ? strings::kCollapseAll : strings::kExpandAll;
  AddStyles(button, {{IconId, expanded ? pictures::kCollapseAll : pictures::kExpandAll}});
  button.Mark(RefreshLevel::Rebuild);
  RefreshItemTree(session, button);
}

}  // namespace vorq::screens
