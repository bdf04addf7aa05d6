// Plain focusable blocks to put into containers.
#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "support/toolkit_fixture.h"

namespace vorq::gui {

// Fills containers with focusable blocks and tells by index which one has the focus. AddBlock
// notes the views in `blocks` in order of creation, and Focus and Focused translate between that
// order and the focus manager.
class ContainerTest : public testing::Test, protected test::ToolkitFixture {
 protected:
  static constexpr int kGlideMilliseconds = 150;

  CView& AddBlock(CView& parent, int width, int height) {
    auto& block = Add<CWidget>(
        {{AttrTag::Width, width}, {AttrTag::Height, height}, {AttrTag::Focusable, true}}, parent);
    return *blocks.emplace_back(&block.GetView());
  }

  void AddBlocks(CWidget& container, int count, int width, int height) {
    for (int i = 0; i < count; ++i) AddBlock(*container.GetContent(), width, height);
  }

  void Focus(size_t index) { GetFocusManager().SetFocus(blocks.at(index)); }

  // The index in `blocks`.
  ptrdiff_t Focused() const {
    const CView* focused = GetFocusManager().FindTarget(FocusTarget::Current);
    // With the focus on none of the blocks this gives their count, for example 3 when there are
    // three.
    return std::find(blocks.begin(), blocks.end(), focused) - blocks.begin();
  }

  // Waits for the scrolling that the key starts.
  ptrdiff_t FocusAfter(uint16_t scan_code) {
    Press(scan_code);
    Advance(kGlideMilliseconds);
    return Focused();
  }

  std::vector<CView*> blocks;
};

}  // namespace vorq::gui
