#include "screens/kiv/kiv_page.h"

#include "contracts/setup_variable.h"
#include "engine/variable_cache.h"
#include "gui/core/toolkit.h"
#include "gui/widgets/line_chart.h"
#include "screens/advanced/advanced_page.h"
#include "screens/advanced/faq_panel.h"
#include "screens/kiv/boot_priority.h"
#include "screens/kiv/information.h"
#include "screens/kiv/kiv_layout.h"
#include "screens/kiv/live_values.h"
#include "screens/kiv/memory_profile.h"
#include "screens/kiv/tuning_card.h"
#include "screens/kiv/widget_of.h"
#include "screens/model/item_passes.h"
#include "screens/model/show_page.h"
#include "screens/session/hot_keys.h"
#include "screens/session/session.h"
#include "screens/tools/date_time_dialog.h"
#include "screens/tools/gui_boot_menu.h"
#include "screens/tools/language_popup.h"
#include "screens/zuvo/fan_tables.h"
#include "screens/zuvo/fan_units.h"
#include "screens/zuvo/zuvo_page.h"

namespace vorq::screens {
namespace {

using Id = KivId;

NodeRef BuildKivModePage() {
  std::vector<ElementId> omitted;
  if (Session::Get().hide_board_image) omitted.emplace_back(Id::BoardImage);
  return BuildItemTree(KivPageTable(), KivLayout(), omitted);
}

struct KivMode {
  NodeRef page = BuildKivModePage();
  KivLiveValues live_values{*page};
  KivMemoryProfile memory_profile{*page};
  KivTuningCard tuning{(*page)[Id::TuningCard]};
  KivBootPriority boot_priority{*page};
};

// A dialog that the button opens gives the focus back to it.
void Bind(PageItemNode& button, std::function<void()> action) {
  OwnItem& item = button.Own();
  item.on_activate = [&item, action = std::move(action)](const gui::Value&) {
    Session::Get().current_record = &item;
    action();
  };
}

void BindButtons(KivMode& kiv) {
  PageItemNode& page = *kiv.page;
  for (const Id id : {Id::TuningEmblem, Id::TuningBars, Id::TuningName, Id::NextTuning}) {
    Bind(page[id], [&kiv] { kiv.tuning.SelectNext(); });
  }
  Bind(page[Id::PreviousTuning], [&kiv] { kiv.tuning.SelectPrevious(); });
  Bind(page[Id::SwitchAllButton], [&kiv] { kiv.boot_priority.SwitchAll(); });
  Bind(page[Id::Clock], OpenDateTimeDialog);
  Bind(page[Id::BootMenuButton], OpenGuiBootMenu);
  Bind(page[Id::DefaultButton], HandleKeyF5);
  Bind(page[Id::SaveButton], HandleKeyF10);
  Bind(page[Id::AdvancedButton], LeaveKivModePage);
  BindFaqButton(page[Id::FaqButton].Own());
  BindZuvoButton(page[Id::ZuvoButton].Own());
  BindLanguageButton(page[Id::LanguageButton].Own());
}

bool IsKivTheCurrentScreen() {
  return KivModePage() != nullptr && Session::Get().current_screen_node == KivModePage();
}

}  // namespace

void PrepareKivModePage() {
  static_cast<void>(BuildFanCurveTables());
  KivMode& kiv = SessionPart<KivMode>();
  FillKivInformation(*kiv.page);
  BindButtons(kiv);
  AddPageTrait(*kiv.page, PageTrait::ShowsSettings);
}

PageItemNode* KivModePage() {
  const KivMode* kiv = FindSessionPart<KivMode>();
  return kiv != nullptr ? kiv->page.Get() : nullptr;
}

bool StartsInKivMode() {
  const ByteView setup = engine::FindCachedVariable(SetupVariable::kName, SetupVariable::kGuid);
  return ReadAt<uint8_t>(setup, SetupVariable::kStartInKivMode).ValueOr(0) != 0;
}

void ShowKivModePage() {
  KivMode& kiv = SessionPart<KivMode>();
  kiv.boot_priority.BuildList();
  kiv.memory_profile.Update();
  MarkItemTreeForRefresh(*kiv.page);
  SetCurrentScreen(*kiv.page);
  ShowPage(*kiv.page);
  kiv.tuning.Load();
  static_cast<void>(BuildFanCurveTables());  // Without fan settings the preview has no curve.
  UpdateKivFanPreview();
  kiv.live_values.Start();
}

void LeaveKivModePage() {
  SessionPart<KivMode>().live_values.Stop();
  StoreKivEdits();
  RefreshSetupScreens();
  ShowAdvancedModePage();
}

void StageKivBootOrder() {
  if (KivMode* kiv = FindSessionPart<KivMode>()) kiv->boot_priority.Stage();
}

void StoreKivEdits() {
  if (!IsKivTheCurrentScreen()) return;
  SessionPart<KivMode>().tuning.Store();
  StageKivBootOrder();
}

void OnKivDefaultsLoaded() {
  if (KivMode* kiv = FindSessionPart<KivMode>()) kiv->tuning.OnDefaultsLoaded();
  if (IsKivTheCurrentScreen()) ShowKivModePage();
}

void UpdateKivFanPreview() {
  PageItemNode* page = KivModePage();
  auto* chart = page != nullptr ? WidgetAs<gui::CLineChart>((*page)[Id::FanPreview]) : nullptr;
  if (chart == nullptr) return;
  const gfx::Size plot = {gui::ScaledX(kFanPreviewPlot.width),
                          gui::ScaledY(kFanPreviewPlot.height)};
  chart->SetFanCurve(CurveValuesToAllPoints(LiveFanTable(FanId::Cpu), plot));
}

}  // namespace vorq::screens
