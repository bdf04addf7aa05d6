#include "screens/zuvo/zuvo_page.h"

#include <algorithm>

#include "gui/core/application.h"
#include "gui/widgets/fan_curve_container.h"
#include "gui/widgets/fan_curve_layout.h"
#include "gui/widgets/state_image.h"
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

  Session& session;
  NodeRef page;
  FanId selected = FanId::Cpu;
  bool in_fan_list = false;
  bool offers_undo_apply = true;
};

ZuvoScreen& Screen() { return SessionPart<ZuvoScreen>(); }

PageItemNode& Node(Id id) { return (*Screen().page)[id]; }

gui::CFanCurveContainer& EditorOf(FanId fan) {
  return static_cast<gui::CFanCurveContainer&>(*Node(kZuvoFanTable[IndexOf(fan)].curve).widget);
}

gui::CFanCurveContainer& SelectedFanCurve() { return EditorOf(Screen().selected); }

FanControlType ControlType() { return FanControlType{SelectedFanCurve().GetCurveFlag()}; }

bool IsManual() { return SelectedFanCurve().GetCurveMode() == FanProfile::Manual; }

DutyCurve ValuesOf(const FanCurve& points) { return CurvePointsToValues(points, gui::FanPlane()); }

bool IsCurveEdited() {
  const gui::CFanCurveContainer& editor = SelectedFanCurve();
  return ValuesOf(editor.Block().manual) != ValuesOf(editor.GetPointPositions());
}

// ---- Showing

void Refresh() {
  static_cast<gui::CImageButton&>(*Node(Id::FanOffToggle).widget)
      .SetDualLayer(SelectedFanCurve().GetFloorFlag());
  Node(Id::FanOffToggle).Mark(RefreshLevel::State);
  UpdateItemTree(*Screen().page);
}

// The profile buttons cannot take the focus until the fan list has let go of them.
void FocusProfileButton() {
  Screen().in_fan_list = false;
  Refresh();
  const auto* row =
      std::ranges::find(kProfiles, SelectedFanCurve().GetCurveMode(), &ProfileRow::profile);
  gui::GetApplication().SetFocus(Node(row->button).GetView());
}

void OfferUndoApply(bool offered) {
  Screen().offers_undo_apply = offered;
  Refresh();
}

// The live table, with a manual curve that the fan can follow.
FanTable ReachableTable(FanId fan) {
  FanTable table = LiveFanTable(fan);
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

void ShowTable(const FanTable& table) {
  gui::CFanCurveContainer& editor = EditorOf(FanId{table.fan_id});
  editor.SetCurveMode(table.profile);
  editor.SetFloorFlag(table.fan_off != 0);
  ShowCurves(editor, table);
}

// ---- Actions

void ApplyCurrentFan() {
  const gui::CFanCurveContainer& editor = SelectedFanCurve();
  ApplyFanProfile(Screen().selected, editor.GetCurveMode(), ValuesOf(editor.GetPointPositions()),
                  ControlType(), editor.GetFloorFlag());
  UpdateKivFanPreview(Screen().session);
}

void OnZuvoFanButton(FanId fan) {
  Screen().selected = fan;
  FocusProfileButton();
}

void OnFanButtonFocus(bool gained) {
  Screen().in_fan_list = gained;
  OfferUndoApply(true);
}

void OnZuvoProfileButton(FanProfile profile) {
  gui::CFanCurveContainer& editor = SelectedFanCurve();
  if (profile == FanProfile::Manual) {
    SetFanControlType(Screen().selected, ControlType());
    editor.SetPointPositions(
        CurveValuesToPoints(LiveFanTable(Screen().selected).manual, gui::FanPlane()));
  }
  editor.SetCurveMode(profile);
  OfferUndoApply(IsManual() && editor.IsChanged() && IsCurveEdited());
  ApplyCurrentFan();
}

void OnZuvoApply() {
  if (IsManual()) SelectedFanCurve().SavePointPositions();
  ApplyCurrentFan();
  FocusProfileButton();
  OfferUndoApply(false);
}

void OnZuvoUndo() {
  gui::CFanCurveContainer& editor = SelectedFanCurve();
  editor.SetFloorFlag(editor.Block().fan_off != 0);
  editor.RestorePointPositions();
  FocusProfileButton();
  OfferUndoApply(false);
}

// The switch is on for DC.
void OnZuvoControlTypeSwitch(const gui::Value& position) {
  const bool is_dc = NumberOf(position) != 0;
  gui::CFanCurveContainer& editor = SelectedFanCurve();
  if (is_dc) editor.SetFloorFlag(false);
  SetFanControlType(Screen().selected, is_dc ? FanControlType::Dc : FanControlType::Pwm);
  ShowCurves(editor, ReachableTable(Screen().selected));
  OnZuvoApply();
}

void OnZuvoFanOffToggle() {
  gui::CFanCurveContainer& editor = SelectedFanCurve();
  editor.SetFloorFlag(!editor.GetFloorFlag());
  editor.SetChanged(true);
  OfferUndoApply(true);
}

void OnFanCurveEdited() {
  const gui::CFanCurveContainer& editor = SelectedFanCurve();
  OfferUndoApply(IsCurveEdited() || editor.GetFloorFlag() != (editor.Block().fan_off != 0));
}

void OnZuvoOptimizeAll() {
  RequestFanCalibration();
  static_cast<void>(BuildFanCurveTables());
  for (const FanId fan : kFans) ShowTable(ReachableTable(fan));
  UpdateKivFanPreview(Screen().session);
  FocusProfileButton();
}

// ---- Binding

WidgetState ShownIf(bool shown) { return shown ? WidgetState::Normal : WidgetState::Hidden; }

// All that acts on the selected fan is greyed while the fan list has the focus.
WidgetState ControlState(bool shown, bool usable = true) {
  if (!shown) return WidgetState::Hidden;
  return usable && !Screen().in_fan_list ? WidgetState::Normal : WidgetState::Disabled;
}

void OnActivate(Id id, std::function<void()> action) {
  Node(id).Own().on_activate = [action = std::move(action)](const gui::Value&) { action(); };
}

void SetStateOf(std::initializer_list<Id> ids, const std::function<WidgetState()>& state) {
  for (const Id id : ids) Node(id).Own().state = state;
}

void BindFan(const FanRow& row) {
  const FanId fan = row.fan;
  OnActivate(row.button, [fan] { OnZuvoFanButton(fan); });
  Node(row.button).Own().on_focus = OnFanButtonFocus;
  OnActivate(row.curve, OnFanCurveEdited);
  SetStateOf({row.mark, row.curve}, [fan] { return ShownIf(Screen().selected == fan); });
  const std::vector<NodeRef>& points = Node(row.curve).children;
  for (const NodeRef& point : points) {
    const bool is_anchor = point == points.front() || point == points.back();
    point->Own().state = [fan, is_anchor] {
      return ControlState(!is_anchor && EditorOf(fan).GetCurveMode() == FanProfile::Manual);
    };
  }
}

void BindProfile(const ProfileRow& row) {
  const FanProfile profile = row.profile;
  OnActivate(row.button, [profile] { OnZuvoProfileButton(profile); });
  SetStateOf({row.button}, [] { return ControlState(true); });
  SetStateOf({row.mark},
             [profile] { return ShownIf(SelectedFanCurve().GetCurveMode() == profile); });
}

void BindZuvoPage() {
  for (const FanRow& row : kZuvoFanTable) BindFan(row);
  for (const ProfileRow& row : kProfiles) BindProfile(row);

  OwnItem& drive = Node(Id::DriveSwitch).Own();
  drive.value = [] { return uint64_t{ControlType() == FanControlType::Dc}; };
  drive.on_activate = OnZuvoControlTypeSwitch;
  SetStateOf({Id::DcLabel, Id::DriveSwitch, Id::PwmLabel},
             [] { return ControlState(ControlType() != FanControlType::Fixed); });
  SetStateOf({Id::FanOffToggle, Id::FanOffLabel}, [] {
    return ControlState(SelectedFanCurve().Block().offers_fan_off != 0, IsManual());
  });
  SetStateOf({Id::Undo, Id::Apply}, [] { return ControlState(true, Screen().offers_undo_apply); });
  SetStateOf({Id::Veil}, [] { return ShownIf(Screen().in_fan_list); });

  OnActivate(Id::FanOffToggle, OnZuvoFanOffToggle);
  OnActivate(Id::OptimizeAll, OnZuvoOptimizeAll);
  OnActivate(Id::Undo, OnZuvoUndo);
  OnActivate(Id::Apply, OnZuvoApply);
  OnActivate(Id::Exit, [] { LeaveZuvoPage(Screen().session); });
}

}  // namespace

void OpenZuvoPage(Session& session) {
  // Tables that could not be published serve the page all the same.
  if (BuildFanCurveTables() == EFI_NOT_FOUND) return;
  ZuvoScreen& screen = session.Part<ZuvoScreen>();
  screen.page = BuildZuvoPageTree();
  screen.selected = FanId::Cpu;
  screen.in_fan_list = false;
  screen.offers_undo_apply = true;
  BindZuvoPage();
  CreateItemWidgets(*screen.page);
  for (const FanId fan : kFans) ShowTable(LiveFanTable(fan));
  ShowPage(session, *screen.page);
  FocusProfileButton();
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
