#include "post/screen/boot_logo.h"

#include <span>
#include <vector>

#include "base/format.h"
#include "contracts/board_item_control.h"
#include "gfx/codec/bmp_header.h"
#include "gfx/codec/logo_decoder.h"
#include "post/post.h"
#include "post/post_entries.h"
#include "post/screen/bgrt.h"
#include "post/screen/native_resolution.h"
#include "post/screen/post_display.h"
#include "uefi/firmware.h"
#include "uefi/firmware_volume.h"
#include "uefi/protocol.h"
#include "uefi/status_code.h"

namespace vorq::post {
namespace {

constexpr gfx::Size kLargeScreen = {3840, 2160};

constexpr char16_t kSetupHint[] = u"Please press DEL or F2 to enter UEFI BIOS setting";
constexpr int kSetupHintMargin = 60;
constexpr gfx::Pixel kSetupHintColour = 0x989898;

Result<gfx::Bitmap> Decode(ByteView file) {
  const auto starts_with = [file](uint8_t first, uint8_t second) {
    return file.size() >= 2 && file[0] == first && file[1] == second;
  };
  if (starts_with('B', 'M')) return gfx::DecodeBmpToBlt(file);
  if (starts_with(0xFF, 0xD8)) return gfx::DecodeJpegToBlt(file);
  return EFI_UNSUPPORTED;
}

bool FitsScreen(const PostDisplay& display, gfx::Size image) {
  const gfx::Size screen = *display.GetGraphicsResolution();
  return image.width <= screen.width && image.height <= screen.height;
}

gfx::Rect DrawIntoLogoBox(PostDisplay& display, const gfx::Bitmap& image, ImagePosition position) {
  const gfx::Size screen = *display.GetGraphicsResolution();
  const gfx::Size size = FitIntoLogoBox(image.GetSize(), screen);
  if (size.IsEmpty()) return {};
  const auto scaled = ScaleImageBilinear(image, size);
  const gfx::Bitmap& shown = scaled ? *scaled : image;
  if (position.placement == Placement::CentreTop) {
    position.offset.y = TopOnLogoLine(shown.Height(), screen.height);
  }
  return display.BlitImageAt(shown, position);
}

bool IsLargeScreen(const PostDisplay& display) {
  const auto screen = display.GetGraphicsResolution();
  return screen && (screen->width >= kLargeScreen.width || screen->height >= kLargeScreen.height);
}

// The logo and the badges, which the operating system is given as one picture.
class LogoPicture {
 public:
  LogoPicture(PostDisplay& display, bool native) : display_(display), native_(native) {}

  void Add(ByteView file, ImagePosition position) {
    const ImageFit unscaled = first_ ? ImageFit::SwitchMode : ImageFit::AsIs;
    first_ = false;
    const auto drawn =
        DrawPostImage(display_, file, position, native_ ? ImageFit::LogoBox : unscaled);
    if (drawn) {
      area_ = area_.Union(drawn->area);
      if (!drawn->area.IsEmpty()) pictures_.push_back(drawn->area);
    }
    if (!drawn) {
      uefi::ReportTraceLine(Narrow(Format(u"POST logo: a picture of %d bytes was not drawn: %r",
                                          file.size(), drawn.Status())));
    }
    complete_ = complete_ && drawn;
  }

  void AddBadges(OemBadgingProtocol& badging) {
    for (uint32_t number = 0;; ++number) {
      uint32_t instance = number;
      BadgeFormat format = {};
      uefi::PoolPtr<uint8_t> data;
      size_t size = 0;
      Placement placement = {};
      size_t x = 0;
      size_t y = 0;
      if (Failed(badging.GetImage(&badging, &instance, &format, uefi::OutPtr(data), &size,
                                  &placement, &x, &y))) {
        return;
      }
      Add({data.get(), data ? size : 0}, {placement, LimitCoordinates(x, y)});
      if (display_.state_bytes.keep_logo_images != 0) std::ignore = data.release();
    }
  }

  bool IsComplete() const { return complete_; }
  const gfx::Rect& area() const { return area_; }
  // Each picture's own place on the screen.
  std::span<const gfx::Rect> pictures() const { return pictures_; }

 private:
  PostDisplay& display_;
  bool native_;
  bool first_ = true;
  bool complete_ = true;
  gfx::Rect area_;
  std::vector<gfx::Rect> pictures_;
};

// Its margin above the bottom, unless the line would cover a picture there: then the middle of the
// free band below the pictures in its columns, or else of the one above them, where the line fits.
// Without such a band it keeps its place; the line brings its own background.
ImagePosition PlaceSetupHint(gfx::Size line, gfx::Size screen,
                             std::span<const gfx::Rect> pictures) {
  const ImagePosition usual = {Placement::CentreBottom, {0, kSetupHintMargin}};
  const gfx::Point corner = PlaceImage(usual, line, screen);
  const gfx::Rect place = gfx::Rect::FromSize(corner.x, corner.y, line.width, line.height);
  const gfx::Rect columns = {place.left, 0, place.right, screen.height};
  gfx::Rect in_the_way;
  for (const gfx::Rect& picture : pictures) {
    if (picture.Intersects(columns)) in_the_way = in_the_way.Union(picture.Intersection(columns));
  }
  if (!in_the_way.Intersects(place)) return usual;
  const int below = screen.height - in_the_way.bottom;
  if (below >= line.height) return {Placement::CentreBottom, {0, (below - line.height) / 2}};
  if (in_the_way.top >= line.height) {
    return {Placement::CentreTop, {0, (in_the_way.top - line.height) / 2}};
  }
  return usual;
}

void DrawSetupHint(Post& post, std::span<const gfx::Rect> pictures) {
  const auto board = ReadBoardItemControl();
  if (IsLargeScreen(post.display()) || !board || board->show_post_hint == 0) return;
  const Result<gfx::Bitmap> line = RenderTextLine(post, kSetupHint, kSetupHintColour, 0);
  const auto screen = post.display().GetGraphicsResolution();
  if (!line || !screen) return;
  post.display().BlitImageAt(*line, PlaceSetupHint(line->GetSize(), *screen, pictures));
}

void DrawLargeScreenImage(PostDisplay& display, ByteView file) {
  std::ignore = DrawPostImage(display, file, {Placement::CentreBottom, {}}, ImageFit::SwitchMode);
}

}  // namespace

Result<DrawnImage> DrawPostImage(PostDisplay& display, ByteView file, ImagePosition position,
                                 ImageFit fit) {
  display.LocateGraphicsOutput();
  if (!display.graphics) return EFI_UNSUPPORTED;
  const gfx::Bitmap image = TRY(Decode(file));
  DrawnImage drawn = {image.GetSize(), {}};

  if (fit == ImageFit::SwitchMode && !FitsScreen(display, drawn.size)) {
    display.SetClosestGraphicsMode(drawn.size);
  }
  display.logo_screen_size = display.GetGraphicsResolution();
  if (fit == ImageFit::LogoBox) {
    drawn.area = DrawIntoLogoBox(display, image, position);
  } else if (FitsScreen(display, drawn.size)) {
    drawn.area = display.BlitImageAt(image, position);
  }
  return drawn;
}

void DrawBootLogo(Post& post) {
  PostDisplay& display = post.display();
  const auto logo = uefi::ReadRawSectionFromFv(kBootLogoFile);
  // Without a logo the badges stand in for it, and are scaled and published whatever the mode.
  const bool native = !logo || ReadLogoMode(post.cache()) == LogoMode::NativeResolution;
  LogoPicture picture(display, native);
  if (logo) {
    if (native) ApplyNativeResolutionMode(post);
    picture.Add(*logo, {native ? Placement::CentreTop : Placement::Centre, {}});
  }
  for (EFI_HANDLE handle : uefi::LocateHandles(OemBadgingProtocol::kGuid)) {
    if (auto* badging = uefi::FindProtocol<OemBadgingProtocol>(handle)) picture.AddBadges(*badging);
  }

  if (picture.IsComplete() && native) post.bgrt().PublishBgrtTable(display, picture.area());
  // However the pictures fared, the user is told how to reach setup.
  DrawSetupHint(post, picture.pictures());
  display.logo_screen_size = display.GetGraphicsResolution();
}

void ResetIfRequested() {
  auto* request = uefi::FindProtocol<ResetRequestRecord>();
  if (!request || request->requested == 0) return;
  request->requested = 0;
  uefi::RuntimeServices().ResetSystem(static_cast<EFI_RESET_TYPE>(request->reset_type), EFI_SUCCESS,
                                      0, nullptr);
  while (true) uefi::StallMilliseconds(1);
}

void DrawBootLogoLargeScreen(Post& post) {
  if (!IsLargeScreen(post.display())) return;
  if (const auto file = uefi::ReadRawSectionFromFv(kLargeScreenImageFile)) {
    DrawLargeScreenImage(post.display(), *file);
  }
}

// On large screens the board image takes the place of the hint line, so a board that wants no hint
// has it covered with a black picture of its size.
void DrawBoardImageLargeScreen(Post& post) {
  if (!IsLargeScreen(post.display())) return;
  const auto board = ReadBoardItemControl();
  if (!board || board->show_post_hint != 0) return;
  const auto file = uefi::ReadRawSectionFromFv(kLargeScreenImageFile);
  if (!file || file->size() < sizeof(gfx::BmpHeader)) return;
  std::fill(file->begin() + sizeof(gfx::BmpHeader), file->end(), 0);
  DrawLargeScreenImage(post.display(), *file);
}

}  // namespace vorq::post
