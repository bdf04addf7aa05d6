// covered_page_growth: a full repaint over 20 covered pages, against one over none.
#include "bench/bench.h"
#include "gui/core/paint_manager.h"
#include "gui/core/text_element.h"
#include "support/toolkit_fixture.h"

namespace vorq::gui {
namespace {

constexpr int kCoveredPages = 20;
constexpr int kRows = 20;
constexpr int kRowHeight = 32;
constexpr double kBound = 1.2;

void AddPage(test::ToolkitFixture& fixture, CView& parent) {
  auto& page = fixture.Add<CWidget>({{AttrTag::Width, kDesignWidth},
                                     {AttrTag::Height, kDesignHeight},
                                     {AttrTag::ForegroundColor, gfx::kWhite},
                                     {AttrTag::BackgroundColor, 0xFF14171C}},
                                    parent);
  for (int i = 0; i < kRows; ++i) {
    auto& row = fixture.Add<CWidget>({{AttrTag::Y, i * kRowHeight},
                                      {AttrTag::Width, kDesignWidth / 2},
                                      {AttrTag::Height, kRowHeight},
                                      {AttrTag::BackgroundColor, 0x33FFFFFF}},
                                     page.GetView());
    auto& label = Create<CTextElement>(row.GetContentView());
    label.GetView().SetSize(kDesignWidth / 4, kRowHeight);
    label.GetView().SetForegroundColor(gfx::kWhite);
    label.SetText(u"The name of a setting");
  }
}

// One page on top of `covered` others.
CView& AddStack(test::ToolkitFixture& fixture, int covered) {
  CView& stack = test::ToolkitFixture::Page().AddChild();
  stack.SetSize(kDesignWidth, kDesignHeight);
  for (int i = 0; i <= covered; ++i) AddPage(fixture, stack);
  GetPaintManager().RunRenderPass();
  return stack;
}

// Without a width the other stack is not drawn, yet its pages keep their layers.
void Repaint(CView& stack, CView& other) {
  other.SetWidth(0);
  stack.SetWidth(kDesignWidth);
  GetPaintManager().GetRootView().InvalidateRect();
  GetPaintManager().RunRenderPass();
  GetPaintManager().RunCompositePass();
}

double MeasureGrowth() {
  test::ToolkitFixture fixture;
  CView& deep = AddStack(fixture, kCoveredPages);
  CView& flat = AddStack(fixture, 0);
  return bench::TimeRatio([&] { Repaint(deep, flat); }, [&] { Repaint(flat, deep); });
}

}  // namespace
}  // namespace vorq::gui

int main() {
  vorq::bench::Report("covered_page_growth", vorq::gui::MeasureGrowth(), vorq::gui::kBound);
}
