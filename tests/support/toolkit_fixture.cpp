/*
 * Drives the toolkit on the fake firmware, so that a test can give widgets input and look at what
 * they report and draw. The constructor sets the display mode and installs the string packages
 * before it starts the session, because the session is built on both. Each input method first sees
 * to it that the main loop is on the fake's runner, then hands the event to the fake device.
 * Reports from bound widgets collect in `reports` until TakeActions empties it. EndSession leaves
 * the firmware as it is, so StartSession can begin another session on it.
 */
#include "support/toolkit_fixture.h"

#include <filesystem>

#include "engine/hii_strings.h"
#include "fake/display.h"
#include "fake/handles.h"
#include "fake/hardware.h"
#include "fake/keyboard.h"
#include "fake/pointer.h"
#include "fake/runner.h"
#include "gui/core/application.h"
#include "gui/core/screen_root.h"
#include "post/keys/key_map.h"
#include "support/files.h"

namespace vorq::test {
namespace {

// Without this, an animation would draw a frame for every millisecond.
constexpr fake::Microseconds kFrameTime = 16 * fake::kMillisecond;

}  // namespace

// Each call during an animation moves the fake clock on by one frame of 16 ms; at other times the
// clock stays put.
void RecordingHost::ShowPendingPage() {
  if (gui::GetAnimationManager().IsRunning()) fake::Firmware::Get().clock().Advance(kFrameTime);
}

void RecordingHost::ShowInvalidInputRange(gui::Item* /*item*/) {
  ++invalid_ranges;
  if (on_invalid_range) on_invalid_range();
}

ToolkitFixture::ToolkitFixture(gfx::Size screen)
    : string_packages_(ReadBuildFile("generated/strings/packages.bin")) {
  firmware.display().SetModes(
      {{static_cast<uint32_t>(screen.width), static_cast<uint32_t>(screen.height)}});
  // The bytes are kept in a member, so this pointer stays valid for as long as the fixture lives.
  firmware.handles().Install(EFI_HII_PACKAGE_LIST_HEADER::kGuid, string_packages_.data(),
                             firmware.image_handle());
  hii_.emplace();
  Require(Succeeded(hii_->LocateProtocols()), "the fake firmware has no HII");
  StartSession();
}

ToolkitFixture::~ToolkitFixture() { EndSession(); }

void ToolkitFixture::StartSession() {
  // A toolkit that is still there would be destroyed by emplace while the runner may be in its
  // loop, so call EndSession before starting again.
  toolkit_.emplace(host, post::MapKeyToAction, firmware.display().protocol(),
                   &firmware.pointer().protocol(), firmware.hardware());
}

void ToolkitFixture::EndSession() {
  // The loop on the runner works with the toolkit's objects, so it has to stop before they go.
  firmware.runner().Stop();
  toolkit_.reset();
}

gui::CView& ToolkitFixture::Page() { return gui::GetScreenRoot().GetView(); }

void ToolkitFixture::Bind(gui::CWidget& widget, gui::AttrList attributes) {
  // All bound widgets share the one `item`, so a change to it counts for each of them.
  widget.SetItem(&item);
  widget.ApplyAttributes(attributes);
  widget.SetEngineCallback([this](gui::ItemReport& report) {
    // The copy is taken first: what on_report changes reaches the widget's report but not the one
    // noted here.
    reports.push_back(report);
    if (on_report) on_report(report);
  });
  widget.SetState(gui::WidgetState::Normal);
  // Comes after the attributes, since they decide whether the widget can have the focus.
  widget.RegisterFocus();
}

std::vector<gui::ItemAction> ToolkitFixture::TakeActions() {
  std::vector<gui::ItemAction> actions;
  for (const gui::ItemReport& report : std::exchange(reports, {})) actions.push_back(report.action);
  return actions;
}

void ToolkitFixture::StartLoop() {
  if (!firmware.runner().running()) firmware.runner().Prepare([] { gui::GetApplication().Run(); });
}

void ToolkitFixture::Settle() {
  StartLoop();
  firmware.runner().RunUntilIdle();
}

void ToolkitFixture::Advance(int milliseconds) {
  StartLoop();
  firmware.runner().RunFor(milliseconds * fake::kMillisecond);
}

void ToolkitFixture::Press(uint16_t scan_code, uint32_t shift) {
  StartLoop();
  firmware.keyboard().Press(scan_code, shift);
}

void ToolkitFixture::Type(StringView text) {
  StartLoop();
  firmware.keyboard().Type(text);
}

void ToolkitFixture::MoveTo(gfx::Point position) {
  StartLoop();
  firmware.pointer().MoveTo(position.x, position.y);
}

void ToolkitFixture::Hold(PointerButtonCode button) {
  StartLoop();
  firmware.pointer().Press(button);
}

void ToolkitFixture::Click(gfx::Point position, PointerButtonCode button) {
  StartLoop();
  firmware.pointer().Click(position.x, position.y, button);
}

void ToolkitFixture::Drag(gfx::Point from, gfx::Point to) {
  constexpr int kMoves = 4;
  MoveTo(from);
  Hold(PointerButtonCode::Left);
  for (int move = 1; move <= kMoves; ++move) {
    // Multiplying before dividing makes the last move land exactly on `to`: from x 100 to 210 the
    // moves go to 127, 155, 182 and 210.
    MoveTo({from.x + (to.x - from.x) * move / kMoves, from.y + (to.y - from.y) * move / kMoves});
  }
  Hold(PointerButtonCode::None);
}

gfx::Point ToolkitFixture::CentreOf(const gui::CView& view) {
  return {view.GetAbsoluteX() + view.GetWidth() / 2, view.GetAbsoluteY() + view.GetHeight() / 2};
}

uint32_t ToolkitFixture::PixelAt(gfx::Point position) {
  Settle();
  return firmware.display().Pixel(position.x, position.y);
}

void ToolkitFixture::SaveScreenshot(const std::string& name) {
  const std::string folder = VORQ_BUILD_DIR "/screens/";
  Settle();
  std::filesystem::create_directories(folder);
  firmware.display().SavePng(folder + name + ".png");
}

}  // namespace vorq::test
