/*
 * Collects directed edges in target pixels and turns them into runs of equal coverage. Shapes and
 * strokes are reduced to polygons, whose edges stay in edges_ until Rasterize reads them. There an
 * edge leaves signed changes of coverage at the pixels it crosses, and a running sum along each
 * sorted row gives the coverage in between. Inside a clockwise outline the sum is positive, and an
 * outline wound the other way takes away from it. ToMask paints the same runs into a bitmap.
 */
#include "gfx/path.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "gfx/color.h"

namespace vorq::gfx {
namespace {

constexpr int kFullCoverage = 256;
constexpr float kSubpixels = kFullCoverage;

// Sines of a quarter circle in eight steps: within a tenth of a pixel up to a radius of 20.
constexpr std::array kQuarterCircle = {0.0F,     0.19509F, 0.38268F, 0.55557F, 0.70711F,
                                       0.83147F, 0.92388F, 0.98079F, 1.0F};

// From this pixel to the end of its row, the coverage changes by `delta`.
struct Cell {
  int y;
  int x;
  int delta;
};

// The share of a pixel that lies to the right of an edge. `near` and `far` are the distances from
// the edge's two ends to the pixel's right side.
float ShareRightOfEdge(float near, float far) {
  constexpr float kVertical = 1.0F / kSubpixels;
  if (near >= 1) return 1;
  // A nearly vertical edge would divide by almost nothing, so the middle of the edge stands for
  // all of it.
  if (far - near < kVertical) return std::clamp((near + far) / 2, 0.0F, 1.0F);
  const auto integral = [](float u) { return u <= 0 ? 0 : u < 1 ? u * u / 2 : u - 0.5F; };
  return (integral(far) - integral(near)) / (far - near);
}

// Adds the piece of an edge that crosses `height` subpixels of row y between x0 and x1.
void AddRowCells(int y, float x0, float x1, int height, const Rect& clip,
                 std::vector<Cell>& cells) {
  const auto [left, right] = std::minmax(x0, x1);
  // An edge left of the clip still covers everything to its right, so its full height lands in the
  // first column. One beyond the right side yields no cells, as first then exceeds last.
  const int first = std::max(Floor(left), clip.left);
  const int last = std::min(std::max(Ceil(right), first), clip.right - 1);
  int reached = 0;
  for (int x = first; x <= last; ++x) {
    const auto side = static_cast<float>(x + 1);
    const int covered =
        Round(static_cast<float>(height) * ShareRightOfEdge(side - right, side - left));
    // Only the change since the previous pixel is stored. At the pixel that starts at or after the
    // edge's right end the share is 1, so the changes add up to the whole height.
    if (covered != reached) cells.push_back({y, x, covered - reached});
    reached = covered;
  }
}

void AddEdgeCells(Path::Edge edge, const Rect& clip, std::vector<Cell>& cells) {
  // A horizontal edge encloses nothing to its right, and its slope would divide by zero.
  if (edge.from.y == edge.to.y) return;
  // With y pointing down, the left side of a clockwise outline runs upwards and adds coverage; the
  // right side runs downwards and removes it.
  const int direction = edge.from.y > edge.to.y ? 1 : -1;
  if (edge.from.y > edge.to.y) std::swap(edge.from, edge.to);
  const float slope = (edge.to.x - edge.from.x) / (edge.to.y - edge.from.y);
  const auto x_at = [&](float y) { return edge.from.x + (y - edge.from.y) * slope; };

  const int end = std::min(Ceil(edge.to.y), clip.bottom);
  for (int y = std::max(Floor(edge.from.y), clip.top); y < end; ++y) {
    const float top = std::max(edge.from.y, static_cast<float>(y));
    const float bottom = std::min(edge.to.y, static_cast<float>(y + 1));
    // Both ends are rounded before subtracting, so that edges meeting at a corner agree on its
    // subpixel and their heights cancel. From 0.3 to 0.7 this is 179 - 77 = 102.
    const int height = Round(bottom * kSubpixels) - Round(top * kSubpixels);
    AddRowCells(y, x_at(top), x_at(bottom), direction * height, clip, cells);
  }
}

}  // namespace

void Path::AddPolygon(std::span<const PointF> corners, const Transform& transform,
                      Winding winding) {
  if (corners.empty()) return;
  // Starting from the last corner closes the outline without a repeated point.
  PointF previous = transform.Map(corners.back());
  for (const PointF corner : corners) {
    const PointF next = transform.Map(corner);
    edges_.push_back(winding == Winding::Clockwise ? Edge{previous, next} : Edge{next, previous});
    previous = next;
  }
}

void Path::AddRoundRect(const RectF& rect, float radius, const Transform& transform,
                        Winding winding) {
  if (rect.IsEmpty()) return;
  // At most half the shorter side, so that the corner centres do not cross. At radius 0 the points
  // of a corner coincide, and their edges of no height are skipped later.
  radius = std::clamp(radius, 0.0F, std::min(rect.Width(), rect.Height()) / 2);
  const RectF centres = rect.Inflated(-radius);
  constexpr size_t kSteps = kQuarterCircle.size();
  std::array<PointF, 4 * kSteps> corners;
  for (size_t i = 0; i < kSteps; ++i) {
    const float sine = radius * kQuarterCircle[i];
    // The table read backwards gives the cosines. The four quarters follow each other clockwise
    // from the left end of the top left corner.
    const float cosine = radius * kQuarterCircle[kSteps - 1 - i];
    corners[i] = {centres.left - cosine, centres.top - sine};
    corners[kSteps + i] = {centres.right + sine, centres.top - cosine};
    corners[2 * kSteps + i] = {centres.right + cosine, centres.bottom + sine};
    corners[3 * kSteps + i] = {centres.left - sine, centres.bottom + cosine};
  }
  AddPolygon(corners, transform, winding);
}

void Path::AddStroke(std::span<const PointF> points, float width) {
  const float half = width / 2;
  for (size_t i = 1; i < points.size(); ++i) {
    const PointF a = points[i - 1];
    const PointF b = points[i];
    const float length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
    if (length == 0) continue;
    // For a line to the right this points up: from (0, 0) to (10, 0) at width 4 it is (0, -2). The
    // corners below therefore run clockwise for any direction, and overlapping pieces add up
    // instead of cutting holes.
    const PointF normal{(b.y - a.y) * half / length, (a.x - b.x) * half / length};
    AddPolygon(std::array<PointF, 4>{{{a.x + normal.x, a.y + normal.y},
                                      {b.x + normal.x, b.y + normal.y},
                                      {b.x - normal.x, b.y - normal.y},
                                      {a.x - normal.x, a.y - normal.y}}});
    // The notch at the bend of a thin line is too small to see.
    if (i > 1 && width > 1) AddRoundRect(RectF{a.x, a.y, a.x, a.y}.Inflated(half), half);
  }
}

std::vector<CoverageRun> Path::Rasterize(const Rect& clip) const {
  std::vector<Cell> cells;
  for (const Edge& edge : edges_) AddEdgeCells(edge, clip, cells);
  std::sort(cells.begin(), cells.end(),
            [](const Cell& a, const Cell& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });

  std::vector<CoverageRun> runs;
  int sum = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& cell = cells[i];
    const bool ends_row = i + 1 == cells.size() || cells[i + 1].y != cell.y;
    // A cell's sum holds up to the next cell of the row, or to the clip's edge. Cells on the same
    // pixel give length 0, so their changes merge before a run is written.
    const int length = (ends_row ? clip.right : cells[i + 1].x) - cell.x;
    sum += cell.delta;
    if (length > 0 && sum != 0) {
      const auto coverage = static_cast<uint8_t>(std::min<int>(std::abs(sum), kOpaque));
      runs.push_back({{cell.x, cell.y}, length, coverage});
    }
    if (ends_row) sum = 0;
  }
  return runs;
}

Mask Path::ToMask(const Rect& clip) const {
  const std::vector<CoverageRun> runs = Rasterize(clip);
  Rect bounds;
  for (const CoverageRun& run : runs) {
    // The bounds start empty, which Union ignores, so the mask is just large enough for the runs.
    bounds = bounds.Union(Rect::FromSize(run.start.x, run.start.y, run.length, 1));
  }
  Mask mask(bounds);
  for (const CoverageRun& run : runs) {
    std::fill_n(mask.At(run.start.x, run.start.y), run.length, run.coverage);
  }
  return mask;
}

}  // namespace vorq::gfx
