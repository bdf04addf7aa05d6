#include "screens/advanced/faq_panel.h"

#include "screens/model/item_passes.h"
#include "screens/model/page_table.h"
#include "screens/session/session.h"
#include "screens/theme.h"
#include "strings/advanced.h"

namespace vorq::screens {
namespace {

using enum gui::AttrTag;
using enum gui::WidgetType;

enum class Id { Root, Background, Picture, Text };

constexpr PageTableRow kPanel[] = {
    {Id::Root, kNoParent, SlidePageContainer},
    {Id::Background, Id::Root, StateImage},
    {Id::Picture, Id::Root, StateImage},
    {Id::Text, Id::Root, Label, strings::kFaqText},
};

constexpr LayoutRow kLayout[] = {
    {Id::Root, {Box(700, 609, 300, 100)}},
    {Id::Background, {Box(0, 0, 300, 100), {ImageId, pictures::kFaqPanel}}},
    {Id::Picture, {PictureBox(8, 5, 81, 81), {ImageId, pictures::kFaq}}},
    {Id::Text, {Box(96, 4, 196, 82), theme::kBodyText, theme::kMiddle}},
};

struct FaqPanel {
  NodeRef panel;
};

void ShowFaqPanel(Session& session, FaqPanel& faq, bool shown) {
  NodeRef& panel = faq.panel;
  panel = shown ? BuildItemTree(kPanel, kLayout) : nullptr;
  if (!panel) return;
  CreateItemWidgets(session, *panel);
  RefreshItemTree(session, *panel);
}

}  // namespace

void BindFaqButton(Session& session, OwnItem& button) {
  button.on_hover = [&session](bool entered) {
    ShowFaqPanel(session, session.Part<FaqPanel>(), entered);
  };
  button.on_activate = [&session](const gui::Value&) {
    ShowFaqPanel(session, session.Part<FaqPanel>(), true);
  };
}

}  // namespace vorq::screens
