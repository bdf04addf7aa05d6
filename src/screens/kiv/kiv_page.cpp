#include "screens/kiv/kiv_page.h"

#include "contracts/setup_variable.h"
#include "engine/variable_cache.h"
#include "gui/core/toolkit.h"
#include "gui/widgets/line_chart.h"
#include "post/boot/boot_options.h"
#include "post/post.h"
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

NodeRef BuildKivModePage(const Session& session) {
  std::vector<ElementId> omitted;
  if (session.hide_board_image) omitted.emplace_back(Id::BoardImage);
  return BuildItemTree(KivPageTable(), KivLayout(), omitted);
}

struct KivMode {
  explicit KivMode(Session& owner) : session(owner) {}

  Session& session;
  NodeRef page = BuildKivModePage(session);
  KivLiveValues live_values{session, *page};
  KivMemoryProfile memory_profile{session, *page};
  KivTuningCard tuning{session, (*page)[Id::TuningCard]};
  KivBootPriority boot_priority{*page, session.post().boot_options().boot, session.post().cache()};
};

bool IsTheCurrentScreen(const KivMode& kiv) {
  return kiv.session.current_screen_node == kiv.page.Get();
}

void StoreEdits(KivMode& kiv) {
  if (!IsTheCurrentScreen(kiv)) return;
  kiv.tuning.Store();
  kiv.boot_priority.Stage();
}

void Leave(KivMode& kiv) {
  kiv.live_values.Stop();
  StoreEdits(kiv);
  RefreshSetupScreens(kiv.session);
  ShowAdvancedModePage(kiv.session);
}

void Show(KivMode& kiv) {
  kiv.boot_priority.BuildList(kiv.session);
  kiv.memory_profile.Update();
  MarkItemTreeForRefresh(*kiv.page);
  SetCurrentScreen(kiv.session, *kiv.page);
  ShowPage(kiv.session, *kiv.page);
  kiv.tuning.Load();
  // Without fan settings the preview has no curve.
  static_cast<void>(BuildFanCurveTables(kiv.session.screens(), kiv.session.post().cache()));
  UpdateKivFanPreview(kiv.session);
  kiv.live_values.Start();
}

// A dialog that the button opens gives the focus back to it.
void Bind(Session& session, PageItemNode& button, std::function<void()> action) {
  OwnItem& item = button.Own();
  item.on_activate = [&session, &item, action = std::move(action)](const gui::Value&) {
    session.current_record = &item;
    action();
  };
}

void BindButtons(KivMode& kiv) {
  PageItemNode& page = *kiv.page;
  Session& session = kiv.session;
  for (const Id id : {Id::TuningEmblem, Id::TuningBars, Id::TuningName, Id::NextTuning}) {
    Bind(session, page[id], [&kiv] { kiv.tuning.SelectNext(); });
  }
  Bind(session, page[Id::PreviousTuning], [&kiv] { kiv.tuning.SelectPrevious(); });
  Bind(session, page[Id::SwitchAllButton], [&kiv] { kiv.boot_priority.SwitchAll(); });
  Bind(session, page[Id::Clock], [&session] { OpenDateTimeDialog(session); });
  Bind(session, page[Id::BootMenuButton], [&session] { OpenGuiBootMenu(session); });
  Bind(session, page[Id::DefaultButton], [&session] { HandleKeyF5(session); });
  Bind(session, page[Id::SaveButton], [&session] { HandleKeyF10(session); });
  Bind(session, page[Id::AdvancedButton], [&kiv] { Leave(kiv); });
  BindFaqButton(session, page[Id::FaqButton].Own());
  BindZuvoButton(session, page[Id::ZuvoButton].Own());
  BindLanguageButton(session, page[Id::LanguageButton].Own());
}

}  // namespace

void PrepareKivModePage(Session& session) {
  engine::VariableCache& cache = session.post().cache();
  static_cast<void>(BuildFanCurveTables(session.screens(), cache));
  KivMode& kiv = session.Part<KivMode>();
  FillKivInformation(cache, *kiv.page, session.screens().hardware());
  BindButtons(kiv);
  AddPageTrait(session, *kiv.page, PageTrait::ShowsSettings);
}

PageItemNode* KivModePage(const Session& session) {
  const KivMode* kiv = session.parts().Find<KivMode>();
  return kiv != nullptr ? kiv->page.Get() : nullptr;
}

bool StartsInKivMode(engine::VariableCache& cache) {
  const ByteView setup = cache.FindCachedVariable(SetupVariable::kName, SetupVariable::kGuid);
  return ReadAt<uint8_t>(setup, SetupVariable::kStartInKivMode).ValueOr(0) != 0;
}

void ShowKivModePage(Session& session) { Show(session.Part<KivMode>()); }

void LeaveKivModePage(Session& session) { Leave(session.Part<KivMode>()); }

void StageKivBootOrder(const Session& session) {
  if (KivMode* kiv = session.parts().Find<KivMode>()) kiv->boot_priority.Stage();
}

void StoreKivEdits(const Session& session) {
  if (KivMode* kiv = session.parts().Find<KivMode>()) StoreEdits(*kiv);
}

void OnKivDefaultsLoaded(const Session& session) {
  KivMode* kiv = session.parts().Find<KivMode>();
  if (kiv == nullptr) return;
  kiv->tuning.OnDefaultsLoaded();
  if (IsTheCurrentScreen(*kiv)) Show(*kiv);
}

void UpdateKivFanPreview(Session& session) {
  PageItemNode* page = KivModePage(session);
  auto* chart = page != nullptr ? WidgetAs<gui::CLineChart>((*page)[Id::FanPreview]) : nullptr;
  if (chart == nullptr) return;
  const gfx::Size plot = {gui::ScaledX(kFanPreviewPlot.width),
                          gui::ScaledY(kFanPreviewPlot.height)};
  chart->SetFanCurve(CurveValuesToAllPoints(LiveFanTable(session.screens(), FanId::Cpu), plot));
}

}  // namespace vorq::screens
