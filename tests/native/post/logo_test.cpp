#include <gmock/gmock.h>

#include <numeric>

#include "contracts/board_item_control.h"
#include "contracts/boot_platform.h"
#include "contracts/post_pictures.h"
#include "engine/hooks.h"
#include "gfx/codec/bmp_encoder.h"
#include "gfx/codec/logo_decoder.h"
#include "post/boot/boot_flow.h"
#include "post/post.h"
#include "post/screen/bgrt.h"
#include "post/screen/post_display.h"
#include "post/screen/post_screen.h"
#include "screen_fixture.h"
#include "uefi/display_device.h"
#include "uefi/pool.h"

namespace vorq::post {
namespace {

using Bgrt = EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE;
using gfx::Rect;

constexpr uint32_t kLogoColour = 0x2040C0;
constexpr uint32_t kBadgeColour = 0x10F030;

Bytes Picture(int width, int height, uint32_t colour = kLogoColour) {
  auto bitmap = gfx::Bitmap::Create(width, height);
  bitmap->Erase(gfx::kBlack | colour);
  return ToVector(*gfx::EncodeBmp(*bitmap));
}

// Keeps copies of the tables, as the firmware does.
struct AcpiTables : EFI_ACPI_TABLE_PROTOCOL {
  AcpiTables() {
    InstallAcpiTable = [](Self* self, const void* table, size_t size, size_t* key) {
      auto& acpi = static_cast<AcpiTables&>(*self);
      acpi.tables[*key = ++acpi.last_key] = *ReadAt<Bgrt>(ViewOf(table, size));
      return EFI_SUCCESS;
    };
    UninstallAcpiTable = [](Self* self, size_t key) {
      return static_cast<AcpiTables&>(*self).tables.erase(key) ? EFI_SUCCESS : EFI_NOT_FOUND;
    };
  }

  std::map<size_t, Bgrt> tables;
  size_t last_key = 0;
};

// One picture, 10 and 20 pixels from the bottom-right corner.
struct Badge : OemBadgingProtocol {
  explicit Badge(Bytes file) : picture(std::move(file)) {
    GetImage = [](OemBadgingProtocol* self, uint32_t* instance, BadgeFormat*, uint8_t** data,
                  size_t* size, Placement* placement, size_t* x, size_t* y) {
      if ((*instance)++ > 0) return EFI_NOT_FOUND;
      const Bytes& picture = static_cast<Badge*>(self)->picture;
      *data = uefi::CopyToPool(picture)->Release();
      std::tie(*size, *placement, *x, *y) =
          std::tuple(picture.size(), Placement::RightBottom, 10, 20);
      return EFI_SUCCESS;
    };
  }

  Bytes picture;
};

class LogoTest : public ScreenTest {
 protected:
  LogoTest() { Install<EFI_ACPI_TABLE_PROTOCOL>(acpi_); }
  ~LogoTest() override { driver_.reset(); }

  template <typename Protocol>
  void Install(Protocol& interface, EFI_HANDLE handle = nullptr) {
    installed_.push_back(*uefi::InstalledProtocol::Install(interface, handle));
  }
  void AddPicture(const EFI_GUID& file, ByteView picture) {
    firmware_.volume().AddSection(file, EFI_SECTION_RAW, picture);
  }
  // An EDID block whose first detailed timing is the preferred one. Two bytes after a number's
  // low byte, the high nibble holds its bits 8-11.
  static constexpr uint32_t kEdidBlockSize = 128;
  static constexpr size_t kFeatures = 24;
  static constexpr uint8_t kHasPreferredTiming = 0x02;
  static constexpr size_t kActiveWidth = 56;
  static constexpr size_t kActiveHeight = 59;

  void AddMonitor(int width, int height, uint32_t edid_size = kEdidBlockSize) {
    edid_.assign(kEdidBlockSize, 0);
    edid_[kFeatures] = kHasPreferredTiming;
    std::tie(edid_[kActiveWidth], edid_[kActiveWidth + 2]) =
        std::pair(width & 0xFF, width >> 8 << 4);
    std::tie(edid_[kActiveHeight], edid_[kActiveHeight + 2]) =
        std::pair(height & 0xFF, height >> 8 << 4);
    edid_ = Bytes(edid_.begin(), edid_.begin() + edid_size);
    monitor_ = {edid_size, edid_.data()};
    Install(monitor_, *uefi::FindDisplayDevice());
  }
  void WantHint(bool wanted) {
    const BoardItemControl items = {.show_post_hint = wanted};
    firmware_.variables().Put(items.kKey.name, items.kKey.vendor, ToVector(BytesOf(items)));
  }

  // The rectangle around all pixels of a colour.
  Rect AreaOf(uint32_t colour) {
    Rect area;
    const int width = static_cast<int>(display().resolution().width);
    for (int i = 0; const uint32_t pixel : display().pixels()) {
      if ((pixel & 0xFFFFFF) == colour)
        area = area.Union(Rect::FromSize(i % width, i / width, 1, 1));
      ++i;
    }
    return area;
  }

  AcpiTables acpi_;
  Bytes edid_;
  EFI_EDID_ACTIVE_PROTOCOL monitor_{};
  Badge badge_{Picture(30, 40, kBadgeColour)};
  ResetRequestRecord reset_request_ = {1, EfiResetShutdown};
  std::vector<uefi::InstalledProtocol> installed_;
};

TEST_F(LogoTest, LogoBadgeAndHintGiveWayToTheMessagesAtTab) {
  AddPicture(kBootLogoFile, Picture(200, 100));
  AddPicture(kTextScreenLogoFile, Picture(40, 39, kBadgeColour + 1));
  Install<OemBadgingProtocol>(badge_);
  WantHint(true);
  StartDriver(LogoMode::Logo);
  manager_->DisplayPostMessage(u"Memory: 64 GB");

  EXPECT_EQ(manager_->GetPostStatus(), PostStatus::QuietBootLogo);
  EXPECT_EQ(AreaOf(kLogoColour), Rect::FromSize(412, 243, 200, 100));
  EXPECT_EQ(AreaOf(kBadgeColour), Rect::FromSize(984, 708, 30, 40));
  EXPECT_FALSE(AreaOf(0x989898).IsEmpty());
  EXPECT_TRUE(Rect::FromSize(316, 689, 49 * 8, 19).Contains(AreaOf(0x989898)));
  EXPECT_FALSE(console().Shows(u"Memory"));
  EXPECT_TRUE(acpi_.tables.empty());

  keyboard().Type(u"\t");
  firmware_.clock().Advance(fake::kSecond / 2);
  EXPECT_EQ(manager_->GetPostStatus(), PostStatus::TextScreen);
  EXPECT_TRUE(AreaOf(kLogoColour).IsEmpty());
  EXPECT_EQ(console().Row(3), "Memory: 64 GB");
  EXPECT_EQ(manager_->DisplayTextAt(u"late", 0, 0, 0, 0xFFFFFF, 0), EFI_UNSUPPORTED);
}

TEST_F(LogoTest, SwitchingToTheTextScreenShowsTheMessagesSoFar) {
  StartDriver(LogoMode::Logo);
  manager_->DisplayPostMessage(u"early");
  EXPECT_EQ(manager_->SwitchToPostScreen(), EFI_SUCCESS);
  EXPECT_EQ(console().Row(0), "early");
  EXPECT_EQ(manager_->SwitchToPostScreen(), EFI_UNSUPPORTED);
}

TEST_F(LogoTest, NativeModeScalesTheLogoAndPublishesIt) {
  AddPicture(kBootLogoFile, Picture(800, 600));
  AddMonitor(1920, 1080);
  StartDriver(LogoMode::NativeResolution);
  EXPECT_EQ(AreaOf(kLogoColour), Rect::FromSize(672, 196, 576, 432));

  const auto only_table = [this] {
    EXPECT_EQ(acpi_.tables.size(), 1U);
    const Bgrt table = acpi_.tables.begin()->second;
    EXPECT_EQ(std::accumulate(BytesOf(table).begin(), BytesOf(table).end(), 0) % 256, 0);
    return table;
  };
  const Bgrt table = only_table();
  EXPECT_EQ(AsciiFromBytes(BytesOf(table).first(5)), "BGRT8");
  EXPECT_EQ(table.Status, 1);
  EXPECT_EQ(gfx::Point(table.ImageOffsetX, table.ImageOffsetY), gfx::Point(672, 196));
  const auto image =
      gfx::DecodeBmpToBlt(ViewOf(std::bit_cast<void*>(table.ImageAddress), 4 * kMiB));
  EXPECT_EQ(image->GetSize(), gfx::Size(576, 432));
  EXPECT_EQ(image->At(575, 431) & 0xFFFFFF, kLogoColour);

  for (int times = 0; times < 2; ++times) {
    uefi::FindProtocol<BgrtStatusProtocol>()->InvalidateBootLogo();
    EXPECT_EQ(only_table().Status, 0);
  }
  PublishedBgrt& bgrt = Post::Get().bgrt();
  bgrt.RemoveBgrtTable();
  bgrt.ClearBgrtDisplayedStatus();
  EXPECT_TRUE(acpi_.tables.empty());
}

TEST_F(LogoTest, TheOldestMessagesMakeRoomForTheSmallLogo) {
  AddPicture(kTextScreenLogoFile, Picture(40, 38));
  StartDriver(LogoMode::Logo);
  manager_->DisplayPostMessage(u"0\n1\n2\n3\n4\n5\n6\n7\n8");
  manager_->SetPostCursor(0, 30);
  manager_->SwitchToPostScreen();
  EXPECT_EQ(console().Row(2) + console().Row(3), "78");
  EXPECT_FALSE(console().Shows(u"0"));
}

struct MonitorCase {
  gfx::Size preferred;
  uint32_t edid_size;
  fake::Resolution chosen;
};
class MonitorTest : public LogoTest, public testing::WithParamInterface<MonitorCase> {};

TEST_P(MonitorTest, NativeModeChoosesTheResolution) {
  display().SetMode(0);
  AddPicture(kBootLogoFile, Picture(4000, 1));  // Scales to no height at all.
  AddMonitor(GetParam().preferred.width, GetParam().preferred.height, GetParam().edid_size);
  StartDriver(LogoMode::NativeResolution);
  EXPECT_EQ(display().resolution(), GetParam().chosen);
  EXPECT_TRUE(acpi_.tables.empty());
}

INSTANTIATE_TEST_SUITE_P(Monitors, MonitorTest,
                         testing::Values(MonitorCase{{1280, 720}, 128, {1280, 720}},
                                         MonitorCase{{2560, 1440}, 128, {1920, 1080}},
                                         MonitorCase{{1280, 1024}, 128, {1024, 768}},
                                         MonitorCase{{0, 0}, 128, {1024, 768}},
                                         MonitorCase{{1920, 1080}, 60, {1024, 768}}));

// The user must still learn how to reach setup; the refusal is traced.
TEST_F(LogoTest, ALargeLogoSwitchesTheModeAndADamagedBadgeIsTracedButKeepsTheHint) {
  AddPicture(kBootLogoFile, Picture(1200, 700));
  badge_.picture.resize(60);
  Install<OemBadgingProtocol>(badge_);
  WantHint(true);
  StartDriver(LogoMode::Logo);
  EXPECT_EQ(AreaOf(kLogoColour), Rect::FromSize(40, 10, 1200, 700));
  EXPECT_FALSE(AreaOf(0x989898).IsEmpty());
  EXPECT_THAT(firmware_.log().trace, testing::HasSubstr("a picture of 60 bytes was not drawn"));
}

TEST_F(LogoTest, OnALargeScreenTheBoardImageIsTheHint) {
  display().SetModes({{3840, 100}});
  AddPicture(kLargeScreenImageFile, Picture(40, 10));
  WantHint(true);
  StartDriver(LogoMode::Logo);
  EXPECT_EQ(AreaOf(kLogoColour), Rect::FromSize(1900, 90, 40, 10));
  EXPECT_TRUE(AreaOf(0x989898).IsEmpty());

  WantHint(false);
  engine::CallHook(engine::HookId::HookShowPostLogo);
  EXPECT_TRUE(AreaOf(kLogoColour).IsEmpty());
}

TEST_F(LogoTest, ARequestedResetFollowsTheLogo) {
  StartDriver(LogoMode::Logo);
  Install(reset_request_);
  firmware_.runner().Start([] { engine::CallHook(engine::HookId::HookShowPostLogo); });
  EXPECT_EQ(firmware_.runner().reset(), EfiResetShutdown);
  EXPECT_EQ(reset_request_.requested, 0);
}

TEST_F(LogoTest, TheProgressBarFillsStepByStep) {
  StartDriver(LogoMode::Logo);
  EXPECT_EQ(manager_->AdvancePostProgressBar(), EFI_UNSUPPORTED);
  EXPECT_EQ(manager_->StartPostProgressBar(100, 500, 103, 10, 0), EFI_INVALID_PARAMETER);
  manager_->StartPostProgressBar(100, 500, 103, 10, 4);
  manager_->AdvancePostProgressBar();
  EXPECT_EQ(AreaOf(0xC0C0C0), Rect::FromSize(100, 500, 100, 10));
  EXPECT_EQ(display().Pixel(124, 505), 0xC0C0C0U);
  EXPECT_EQ(display().Pixel(125, 505), 0U);
  for (int step = 0; step < 9; ++step) manager_->AdvancePostProgressBar();
  EXPECT_EQ(display().Pixel(197, 505), 0xC0C0C0U);
  EXPECT_EQ(AreaOf(0xC0C0C0).right, 200);
}

TEST_F(LogoTest, APromptPutsTheLogoBackInItsResolution) {
  AddPicture(kBootLogoFile, Picture(200, 100));
  StartDriver(LogoMode::Logo);
  const auto copy = SaveGraphicsScreen(Post::Get());
  display().SetMode(0);
  RestoreGraphicsScreen(Post::Get(), copy);
  EXPECT_EQ(AreaOf(kLogoColour), Rect::FromSize(412, 243, 200, 100));
}

// The flow that shows another driver's picture draws it where that driver says and lets it finish.
TEST_F(LogoTest, TheImageFlowDrawsTheProvidersPicture) {
  struct Provider : BootFlowImageProtocol {
    Bytes picture = Picture(20, 10);
    int finished = 0;
  } provider;
  provider.GetImage = [](BootFlowImageProtocol* self, uint64_t* x, uint64_t* y, uint8_t** bmp) {
    std::tie(*x, *y, *bmp) = std::tuple(50, 60, static_cast<Provider*>(self)->picture.data());
    return EFI_SUCCESS;
  };
  provider.Finish = [](BootFlowImageProtocol* self) {
    ++static_cast<Provider*>(self)->finished;
    return EFI_WRITE_PROTECTED;
  };
  StartDriver(LogoMode::Logo);
  firmware_.variables().Put(u"BootFlow", kBootFlowGuid, ToVector(BytesOf(BootFlow::ShowImage)),
                            uefi::kVolatile);
  Post& post = Post::Get();
  EXPECT_EQ(ProcessBootFlow(post).status, EFI_NOT_FOUND);

  Install<BootFlowImageProtocol>(provider);
  EXPECT_EQ(ProcessBootFlow(post).status, EFI_WRITE_PROTECTED);
  EXPECT_EQ(AreaOf(kLogoColour), Rect::FromSize(50, 60, 20, 10));
  EXPECT_EQ(provider.finished, 1);

  provider.picture[0] = 'X';  // Not a picture: nothing is drawn, and the provider still finishes.
  post.display().ClearGraphicsScreen();
  ProcessBootFlow(post);
  EXPECT_TRUE(AreaOf(kLogoColour).IsEmpty());
  EXPECT_EQ(provider.finished, 2);
}

TEST(ImageLayout, Placements) {
  const gfx::Point corners[] = {{3, 5},    {45, 5},  {87, 5}, {87, 90}, {87, 175},
                                {45, 175}, {3, 175}, {3, 90}, {45, 66}, {3, 5}};
  for (uint32_t code = 0; const gfx::Point corner : corners) {
    EXPECT_EQ(PlaceImage({Placement{code++}, {3, 5}}, {10, 20}, {100, 200}), corner) << code;
  }
}

TEST(ImageLayout, ScalingBlendsNeighboursAndRepeatsTheEdge) {
  auto source = gfx::Bitmap::Create(2, 1);
  source->Row(0)[1] = 0xC86402;
  const auto scaled = ScaleImageBilinear(*source, {4, 2});
  EXPECT_THAT(std::vector(scaled->Row(1), scaled->Row(1) + 4),
              testing::ElementsAre(0xFF000000, 0xFF643201, 0xFFC86402, 0xFFC86402));
}

}  // namespace
}  // namespace vorq::post
