#include "post/screen/image_layout.h"

#include <algorithm>

namespace vorq::post {
namespace {

constexpr int kLogoLinePerMille = 382;
constexpr int64_t kLogoBoxTenths = 4;
constexpr int64_t kFarOffScreen = 1 << 20;

constexpr int kFractionBits = 8;
constexpr int kOne = 1 << kFractionBits;

int LogoBoxShare(int64_t length) { return static_cast<int>(length * kLogoBoxTenths / 10); }

// Callers pass negative offsets in two's complement.
int LimitCoordinate(uint64_t value) {
  return static_cast<int>(std::clamp(static_cast<int64_t>(value), -kFarOffScreen, kFarOffScreen));
}

// The two source pixels that a target pixel lies between along one axis.
struct Sample {
  Sample(int target, int target_length, int source_length) {
    const int position = target * (source_length * kOne / target_length);
    near = position >> kFractionBits;
    far = std::min(near + 1, source_length - 1);
    fraction = position % kOne;
  }

  int Blend(int at_near, int at_far) const {
    return at_near * kOne + fraction * (at_far - at_near);
  }

  int near;
  int far;
  int fraction;
};

gfx::Pixel Interpolate(const gfx::Bitmap& source, const Sample& x, const Sample& y) {
  const auto channel = [&](uint8_t (*of)(uint32_t)) {
    const int top = x.Blend(of(source.At(x.near, y.near)), of(source.At(x.far, y.near)));
    const int bottom = x.Blend(of(source.At(x.near, y.far)), of(source.At(x.far, y.far)));
    return static_cast<uint32_t>(y.Blend(top, bottom)) >> (2 * kFractionBits);
  };
  return gfx::Argb(gfx::kOpaque, channel(gfx::RedOf), channel(gfx::GreenOf), channel(gfx::BlueOf));
}

}  // namespace

gfx::Point LimitCoordinates(uint64_t x, uint64_t y) {
  return {LimitCoordinate(x), LimitCoordinate(y)};
}

gfx::Point PlaceImage(ImagePosition position, gfx::Size image, gfx::Size screen) {
  const auto [left, top] = position.offset;
  const int centre = (screen.width - image.width) / 2;
  const int middle = (screen.height - image.height) / 2;
  const int right = screen.width - image.width - left;
  const int bottom = screen.height - image.height - top;
  const bool fits_logo_box =
      image.width <= LogoBoxShare(screen.width) && image.height <= LogoBoxShare(screen.height);

  switch (position.placement) {
    case Placement::CentreTop: return {centre, top};
    case Placement::RightTop: return {right, top};
    case Placement::RightCentre: return {right, middle};
    case Placement::RightBottom: return {right, bottom};
    case Placement::CentreBottom: return {centre, bottom};
    case Placement::LeftBottom: return {left, bottom};
    case Placement::LeftCentre: return {left, middle};
    case Placement::Centre:
      return {centre, fits_logo_box ? TopOnLogoLine(image.height, screen.height) : middle};
    default: return {left, top};
  }
}

int TopOnLogoLine(int image_height, int screen_height) {
  return screen_height * kLogoLinePerMille / 1000 - image_height / 2;
}

gfx::Size FitIntoLogoBox(gfx::Size image, gfx::Size screen) {
  if (image.IsEmpty()) return {};
  const gfx::Size box = {LogoBoxShare(screen.width), LogoBoxShare(screen.height)};
  if (int64_t{image.width} * box.height < int64_t{box.width} * image.height) {
    return {LogoBoxShare(int64_t{screen.height} * image.width) / image.height, box.height};
  }
  return {box.width, LogoBoxShare(int64_t{screen.width} * image.height) / image.width};
}

std::optional<gfx::Bitmap> ScaleImageBilinear(const gfx::Bitmap& source, gfx::Size size) {
  auto target = gfx::Bitmap::Create(size.width, size.height);
  if (!target) return std::nullopt;
  for (int y = 0; y < size.height; ++y) {
    const Sample down(y, size.height, source.Height());
    gfx::Pixel* row = target->Row(y);
    for (int x = 0; x < size.width; ++x) {
      row[x] = Interpolate(source, Sample(x, size.width, source.Width()), down);
    }
  }
  return target;
}

}  // namespace vorq::post
