// A toolkit session on the fake firmware, with the real fonts, pictures and strings:
//
//   class ButtonTest : public testing::Test, protected test::ToolkitFixture {};
//
//   TEST_F(ButtonTest, AClickActivates) {
//     auto& button = Add<CPushButton>({{AttrTag::Width, 80}, {AttrTag::Height, 30}});
//     Click(button.GetView());
//     EXPECT_THAT(TakeActions(), ElementsAre(ItemAction::Activate));
//   }
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "contracts/pointer_device.h"
#include "engine/hii_context.h"
#include "fake/firmware.h"
#include "gui/core/toolkit.h"
#include "gui/core/toolkit_host.h"
#include "gui/resources/image_cache.h"
#include "gui/widgets/widget.h"
#include "support/board_artwork.h"
#include "uefi/abi/console.h"

namespace vorq::test {

// Stands in for the screens, and notes what it is asked.
struct RecordingHost final : gui::ToolkitHost {
  void ShowPendingPage() override;
  void ProcessPackageNotifications() override { ++main_turns; }
  void ShowInvalidInputRange(gui::Item* item) override;
  void SetInputForwardState(uint64_t bits) override { input_forward_state = bits; }
  void RefreshPageStateImage() override { ++state_image_refreshes; }

  std::function<void()> on_invalid_range;

  int main_turns = 0;
  int invalid_ranges = 0;
  int state_image_refreshes = 0;
  uint64_t input_forward_state = 0;
};

// The main loop runs on the fake's runner, from the first input or Settle on. Each input returns
// once it has been handled and drawn, also when its handler waits in a modal loop.
class ToolkitFixture {
 public:
  explicit ToolkitFixture(gfx::Size screen = {gui::kDesignWidth, gui::kDesignHeight});
  ~ToolkitFixture();

  void StartSession();
  void EndSession();

  // The page layer.
  static gui::CView& Page();

  // Makes a widget the way a screen does: with `item`, a callback that fills `reports`, the
  // attributes, and an entry in the focus list if they make it focusable.
  template <typename Widget>
  Widget& Add(std::initializer_list<gui::AttrRecord> attributes, gui::CView& parent = Page()) {
    Widget& widget = gui::Create<Widget>(parent);
    Bind(widget, attributes);
    return widget;
  }
  void Bind(gui::CWidget& widget, gui::AttrList attributes);
  // The actions in `reports`, which is emptied.
  std::vector<gui::ItemAction> TakeActions();

  // Runs until nothing more is drawn.
  void Settle();
  void Advance(int milliseconds);

  void Press(uint16_t scan_code, uint32_t shift = 0);
  // Enter is "\r", Tab "\t" and Backspace "\b".
  void Type(StringView text);

  void MoveTo(gfx::Point position);
  // PointerButtonCode::None lets go.
  void Hold(PointerButtonCode button);
  // Also turns the wheel by a notch.
  void Click(gfx::Point position, PointerButtonCode button = PointerButtonCode::Left);
  void Click(const gui::CView& view) { Click(CentreOf(view)); }
  // In too few moves to be a fling.
  void Drag(gfx::Point from, gfx::Point to);
  static gfx::Point CentreOf(const gui::CView& view);

  // Both settle first. The colour is 0xRRGGBB; the file is build/<preset>/screens/<name>.png.
  uint32_t PixelAt(gfx::Point position);
  void SaveScreenshot(const std::string& name);

  fake::Firmware firmware;
  RecordingHost host;
  gui::Item item;
  std::vector<gui::ItemReport> reports;
  // Runs after a report has been noted.
  gui::EngineCallback on_report;

 private:
  void StartLoop();

  BoardArtwork artwork_{firmware};
  Bytes string_packages_;
  std::optional<engine::HiiContext> hii_;
  gui::CImageCache images_;
  std::optional<gui::Toolkit> toolkit_;
};

}  // namespace vorq::test
