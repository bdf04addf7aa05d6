#include "screens/zuvo/zuvo_page.h"

#include <algorithm>

#include "gui/core/application.h"
#include "gui/widgets/fan_curve_container.h"
#include "gui/widgets/fan_curve_layout.h"
#include "gui/widgets/state_image.h"
#include "post/post.h"
#include "screens/advanced/advanced_page.h"
#include "screens/dialogs/hint.h"
#include "screens/kiv/kiv_page.h"
#include "screens/model/item_passes.h"
#include "screens/model/show_page.h"
#include "screens/session/session.h"
#include "screens/zuvo/fan_tables.h"
#include "screens/zuvo/fan_units.h"
#include "screens/zuvo/zuvo_layout.h"
#include "strings/zuvo.h"

namespace vorq::screens {
namespace {

using gui::WidgetState;
using Id = ZuvoId;

struct FanRow {
  FanId fan;
  Id button;
  Id mark;
  Id curve;
};

constexpr FanRow kZuvoFanTable[] = {
    {FanId::Cpu, Id::CpuButton, Id::CpuMark, Id::CpuCurve},
    {FanId::Chassis, Id::ChassisButton, Id::ChassisMark, Id::ChassisCurve},
};

struct ProfileRow {
  FanProfile profile;
  Id button;
  Id mark;
};

constexpr ProfileRow kProfiles[] = {
    {FanProfile::Standard, Id::Standard, Id::StandardMark},
    {FanProfile::Silent, Id::Silent, Id::SilentMark},
    {FanProfile::Turbo, Id::Turbo, Id::TurboMark},
    {FanProfile::FullSpeed, Id::FullSpeed, Id::FullSpeedMark},
    {FanProfile::Manual, Id::Manual, Id::ManualMark},
};

// Each fan's editor holds its profile, control type and fan-off option. What the other elements
// show follows from the selected editor and from these.
struct ZuvoScreen {
  explicit ZuvoScreen(Session& owner) : session(owner) {}

  PageItemNode& operator[](Id id) const { return (*page)[id]; }

  Session& session;
  NodeRef page;
  FanId selected = FanId::Cpu;
  bool in_fan_list = false;
  bool offers_undo_apply = true;
};

gui::CFanCurveContainer& EditorOf(ZuvoScreen& zuvo, FanId fan) {
  return static_cast<gui::CFanCurveContainer&>(*zuvo[kZuvoFanTable[IndexOf(fan)].curve].widget);
}

gui::CFanCurveContainer& SelectedFanCurve(ZuvoScreen& zuvo) {
  return EditorOf(zuvo, zuvo.selected);
}

FanControlType ControlType(ZuvoScreen& zuvo) {
  return FanControlType{SelectedFanCurve(zuvo).GetCurveFlag()};
}

bool IsManual(ZuvoScreen& zuvo) {
  return SelectedFanCurve(zuvo).GetCurveMode() == FanProfile::Manual;
}

DutyCurve ValuesOf(const FanCurve& points) { return CurvePointsToValues(points, gui::FanPlane()); }

bool IsCurveEdited(ZuvoScreen& zuvo) {
  const gui::CFanCurveContainer& editor = SelectedFanCurve(zuvo);
  return ValuesOf(editor.Block().manual) != ValuesOf(editor.GetPointPositions());
}

// ---- Showing

void Refresh(ZuvoScreen& zuvo) {
  static_cast<gui::CImageButton&>(*zuvo[Id::FanOffToggle].widget)
      .SetDualLayer(SelectedFanCurve(zuvo).GetFloorFlag());
  zuvo[Id::FanOffToggle].Mark(RefreshLevel::State);
  UpdateItemTree(zuvo.session, *zuvo.page);
}

// The profile buttons cannot take the focus until the fan list has let go of them.
void FocusProfileButton(ZuvoScreen& zuvo) {
  zuvo.in_fan_list = false;
  Refresh(zuvo);
  const auto* row =
      std::ranges::find(kProfiles, SelectedFanCurve(zuvo).GetCurveMode(), &ProfileRow::profile);
  gui::GetApplication().SetFocus(zuvo[row->button].GetView());
}

void OfferUndoApply(ZuvoScreen& zuvo, bool offered) {
  zuvo.offers_undo_apply = offered;
  Refresh(zuvo);
}

// The live table, with a manual curve that the fan can follow.
FanTable ReachableTable(Screens& screens, FanId fan) {
  FanTable table = LiveFanTable(screens, fan);
  for (int32_t& temperature : table.manual.temperature) {
    temperature = std::max(temperature, static_cast<int32_t>(table.first_manual_temperature));
  }
  for (int32_t& duty : table.manual.duty) {
    duty = std::max(duty, static_cast<int32_t>(table.lowest_duty));
  }
  table.manual.duty.back() = kFullDuty;
  return table;
}

void ShowCurves(gui::CFanCurveContainer& editor, const FanTable& table) {
  editor.Block() = CurveValuesToAllPoints(table, gui::FanPlane());
  editor.SetCurveFlag(table.programming_form);
  editor.SetPointPositions(editor.Block().manual);
  editor.SavePointPositions();
}

void ShowTable(ZuvoScreen& zuvo, const FanTable& table) {
  gui::CFanCurveContainer& editor = EditorOf(zuvo, FanId{table.fan_id});
  editor.SetCurveMode(table.profile);
  editor.SetFloorFlag(table.fan_off != 0);
  ShowCurves(editor, table);
}

// ---- Actions

void ApplyCurrentFan(ZuvoScreen& zuvo) {
  const gui::CFanCurveContainer& editor = SelectedFanCurve(zuvo);
  ApplyFanProfile(zuvo.session.screens(), zuvo.session.post().cache(), zuvo.selected,
                  editor.GetCurveMode(), ValuesOf(editor.GetPointPositions()), ControlType(zuvo),
                  editor.GetFloorFlag());
  UpdateKivFanPreview(zuvo.session);
}

void OnZuvoFanButton(ZuvoScreen& zuvo, FanId fan) {
  zuvo.selected = fan;
  FocusProfileButton(zuvo);
}

void OnFanButtonFocus(ZuvoScreen& zuvo, bool gained) {
  zuvo.in_fan_list = gained;
  OfferUndoApply(zuvo, true);
}

void OnZuvoProfileButton(ZuvoScreen& zuvo, FanProfile profile) {
  gui::CFanCurveContainer& editor = SelectedFanCurve(zuvo);
  if (profile == FanProfile::Manual) {
    Screens& screens = zuvo.session.screens();
    SetFanControlType(screens, zuvo.selected, ControlType(zuvo));
    editor.SetPointPositions(
        CurveValuesToPoints(LiveFanTable(screens, zuvo.selected).manual, gui::FanPlane()));
  }
  editor.SetCurveMode(profile);
  OfferUndoApply(zuvo, IsManual(zuvo) && editor.IsChanged() && IsCurveEdited(zuvo));
  ApplyCurrentFan(zuvo);
}

void OnZuvoApply(ZuvoScreen& zuvo) {
  if (IsManual(zuvo)) SelectedFanCurve(zuvo).SavePointPositions();
  ApplyCurrentFan(zuvo);
  FocusProfileButton(zuvo);
  OfferUndoApply(zuvo, false);
}

void OnZuvoUndo(ZuvoScreen& zuvo) {
  gui::CFanCurveContainer& editor = SelectedFanCurve(zuvo);
  editor.SetFloorFlag(editor.Block().fan_off != 0);
  editor.RestorePointPositions();
  FocusProfileButton(zuvo);
  OfferUndoApply(zuvo, false);
}

// The switch is on for DC.
void OnZuvoControlTypeSwitch(ZuvoScreen& zuvo, const gui::Value& position) {
  const bool is_dc = NumberOf(position) != 0;
  gui::CFanCurveContainer& editor = SelectedFanCurve(zuvo);
  if (is_dc) editor.SetFloorFlag(false);
  Screens& screens = zuvo.session.screens();
  SetFanControlType(screens, zuvo.selected, is_dc ? FanControlType::Dc : FanControlType::Pwm);
  ShowCurves(editor, ReachableTable(screens, zuvo.selected));
  OnZuvoApply(zuvo);
}

void OnZuvoFanOffToggle(ZuvoScreen& zuvo) {
  gui::CFanCurveContainer& editor = SelectedFanCurve(zuvo);
  editor.SetFloorFlag(!editor.GetFloorFlag());
  editor.SetChanged(true);
  OfferUndoApply(zuvo, true);
}

void OnFanCurveEdited(ZuvoScreen& zuvo) {
  const gui::CFanCurveContainer& editor = SelectedFanCurve(zuvo);
  OfferUndoApply(zuvo,
                 IsCurveEdited(zuvo) || editor.GetFloorFlag() != (editor.Block().fan_off != 0));
}

void OnZuvoOptimizeAll(ZuvoScreen& zuvo) {
  Screens& screens = zuvo.session.screens();
  RequestFanCalibration(screens);
  static_cast<void>(BuildFanCurveTables(screens, zuvo.session.post().cache()));
  for (const FanId fan : kFans) ShowTable(zuvo, ReachableTable(screens, fan));
  UpdateKivFanPreview(zuvo.session);
  FocusProfileButton(zuvo);
}

// ---- Binding

WidgetState ShownIf(bool shown) { return shown ? WidgetState::Normal : WidgetState::Hidden; }

// All that acts on the selected fan is greyed while the fan list has the focus.
WidgetState ControlState(ZuvoScreen& zuvo, bool shown, bool usable = true) {
  if (!shown) return WidgetState::Hidden;
  return usable && !zuvo.in_fan_list ? WidgetState::Normal : WidgetState::Disabled;
}

void OnActivate(ZuvoScreen& zuvo, Id id, std::function<void()> action) {
  zuvo[id].Own().on_activate = [action = std::move(action)](const gui::Value&) { action(); };
}

void SetStateOf(ZuvoScreen& zuvo, std::initializer_list<Id> ids,
                const std::function<WidgetState()>& state) {
  for (const Id id : ids) zuvo[id].Own().state = state;
}

void BindFan(ZuvoScreen& zuvo, const FanRow& row) {
  const FanId fan = row.fan;
  OnActivate(zuvo, row.button, [&zuvo, fan] { OnZuvoFanButton(zuvo, fan); });
  zuvo[row.button].Own().on_focus = [&zuvo](bool gained) { OnFanButtonFocus(zuvo, gained); };
  OnActivate(zuvo, row.curve, [&zuvo] { OnFanCurveEdited(zuvo); });
  SetStateOf(zuvo, {row.mark, row.curve}, [&zuvo, fan] { return ShownIf(zuvo.selected == fan); });
  const std::vector<NodeRef>& points = zuvo[row.curve].children;
  for (const NodeRef& point : points) {
    const bool is_anchor = point == points.front() || point == points.back();
    point->Own().state = [&zuvo, fan, is_anchor] {
      return ControlState(zuvo,
                          !is_anchor && EditorOf(zuvo, fan).GetCurveMode() == FanProfile::Manual);
    };
  }
}

void BindProfile(ZuvoScreen& zuvo, const ProfileRow& row) {
  const FanProfile profile = row.profile;
  OnActivate(zuvo, row.button, [&zuvo, profile] { OnZuvoProfileButton(zuvo, profile); });
  SetStateOf(zuvo, {row.button}, [&zuvo] { return ControlState(zuvo, true); });
  SetStateOf(zuvo, {row.mark}, [&zuvo, profile] {
    return ShownIf(SelectedFanCurve(zuvo).GetCurveMode() == profile);
  });
}

void BindZuvoPage(ZuvoScreen& zuvo) {
  for (const FanRow& row : kZuvoFanTable) BindFan(zuvo, row);
  for (const ProfileRow& row : kProfiles) BindProfile(zuvo, row);

  OwnItem& drive = zuvo[Id::DriveSwitch].Own();
  drive.value = [&zuvo] { return uint64_t{ControlType(zuvo) == FanControlType::Dc}; };
  drive.on_activate = [&zuvo](const gui::Value& position) {
    OnZuvoControlTypeSwitch(zuvo, position);
  };
  SetStateOf(zuvo, {Id::DcLabel, Id::DriveSwitch, Id::PwmLabel},
             [&zuvo] { return ControlState(zuvo, ControlType(zuvo) != FanControlType::Fixed); });
  SetStateOf(zuvo, {Id::FanOffToggle, Id::FanOffLabel}, [&zuvo] {
    return ControlState(zuvo, SelectedFanCurve(zuvo).Block().offers_fan_off != 0, IsManual(zuvo));
  });
  SetStateOf(zuvo, {Id::Undo, Id::Apply},
             [&zuvo] { return ControlState(zuvo, true, zuvo.offers_undo_apply); });
  SetStateOf(zuvo, {Id::Veil}, [&zuvo] { return ShownIf(zuvo.in_fan_list); });

  OnActivate(zuvo, Id::FanOffToggle, [&zuvo] { OnZuvoFanOffToggle(zuvo); });
  OnActivate(zuvo, Id::OptimizeAll, [&zuvo] { OnZuvoOptimizeAll(zuvo); });
  OnActivate(zuvo, Id::Undo, [&zuvo] { OnZuvoUndo(zuvo); });
  OnActivate(zuvo, Id::Apply, [&zuvo] { OnZuvoApply(zuvo); });
  OnActivate(zuvo, Id::Exit, [&zuvo] { LeaveZuvoPage(zuvo.session); });
}

}  // namespace

void OpenZuvoPage(Session& session) {
  // Tables that could not be published serve the page all the same.
  if (BuildFanCurveTables(session.screens(), session.post().cache()) == EFI_NOT_FOUND) return;
  ZuvoScreen& zuvo = session.Part<ZuvoScreen>();
  zuvo.page = BuildZuvoPageTree();
  zuvo.selected = FanId::Cpu;
  zuvo.in_fan_list = false;
  zuvo.offers_undo_apply = true;
  BindZuvoPage(zuvo);
  CreateItemWidgets(session, *zuvo.page);
  for (const FanId fan : kFans) ShowTable(zuvo, LiveFanTable(session.screens(), fan));
  ShowPage(session, *zuvo.page);
  FocusProfileButton(zuvo);
}

void BindZuvoButton(Session& session, OwnItem& button) {
  button.on_activate = [&session](const gui::Value&) { OpenZuvoPage(session); };
  button.on_hover = HintOnHover(strings::kZuvoHint, HintAtEdge::LeaveOut);
}

PageItemNode* ZuvoPage(const Session& session) {
  const ZuvoScreen* screen = session.parts().Find<ZuvoScreen>();
  return screen != nullptr ? screen->page.Get() : nullptr;
}

void LeaveZuvoPage(Session& session) {
  if (PageItemNode* screen = session.current_screen_node.Get()) MarkItemTreeForRefresh(*screen);
  ShowCurrentScreen(session);
  session.Part<ZuvoScreen>().page = nullptr;
}

}  // namespace vorq::screens
