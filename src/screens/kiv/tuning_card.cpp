#include "screens/kiv/tuning_card.h"

#include <utility>

#include "gui/widgets/hover_image_button.h"
#include "screens/kiv/kiv_layout.h"
#include "screens/kiv/widget_of.h"
#include "screens/model/item_passes.h"
#include "screens/session/session.h"
#include "screens/theme.h"
#include "strings/kiv.h"

namespace vorq::screens {
namespace {

using gui::CHoverImageButton;
using Id = KivId;

struct ChoiceLook {
  StringId name;
  uint16_t emblem;
  uint16_t bars;
  gfx::Color color;
};

// By KivTuningChoice.
constexpr ChoiceLook kLooks[] = {
    {strings::kKivPowerSaving, pictures::kTuningSaving, pictures::kBarsSaving, 0xFF6CE55A},
    {strings::kKivNormal, pictures::kTuningNormal, pictures::kBarsNormal, theme::kText},
    {strings::kKivOptimal, pictures::kTuningOptimal, pictures::kBarsOptimal, 0xFFFF0037},
    {strings::kKivCustomized, pictures::kTuningCustom, pictures::kBarsCustom, theme::kAccent},
};

const ChoiceLook& LookOf(KivTuningChoice choice) { return kLooks[std::to_underlying(choice)]; }

}  // namespace

KivTuningCard::KivTuningCard(Session& session, PageItemNode& card)
    : session_(session), card_(card), hardware_(session.screens().hardware()) {
  setting_.SyncKivModeSetting();
  // A button shows its icon along with its text.
  for (const Id arrow : {Id::PreviousTuning, Id::NextTuning}) {
    card[arrow].Own().value = [] { return String(); };
  }
}

void KivTuningCard::Load() {
  setting_.SyncKivModeSetting();
  choice_ = KivModeSetting::GetKivModeSetting();
  WidgetAs<CHoverImageButton>(card_[Id::TuningBars])->SetGrowMode(true);
  UpdateKivProfileWidgets();
}

void KivTuningCard::Select(KivTuningChoice choice) {
  const ChoiceLook& previous = LookOf(std::exchange(choice_, choice));
  UpdateKivProfileWidgets();
  WidgetAs<CHoverImageButton>(card_[Id::TuningEmblem])->StartHoverEffect(previous.emblem);
  WidgetAs<CHoverImageButton>(card_[Id::TuningBars])->StartHoverEffect(previous.bars);
}

void KivTuningCard::UpdateKivProfileWidgets() {
  using enum gui::AttrTag;
  const ChoiceLook& look = LookOf(choice_);
  WidgetAs<CHoverImageButton>(card_[Id::TuningEmblem])->SetImageId(look.emblem);
  WidgetAs<CHoverImageButton>(card_[Id::TuningBars])->SetImageId(look.bars);
  PageItemNode& name = card_[Id::TuningName];
  name.Own().text = look.name;
  name.widget->ApplyAttributes(BuildAttrList({{ForegroundColor, look.color},
                                              {ForegroundHover, look.color},
                                              {ForegroundFocused, look.color},
                                              {ForegroundHoverFocused, look.color}}));
  UpdateItemTree(session_, name);
}

}  // namespace vorq::screens
