#include "gui/resources/image_cache.h"

#include <gtest/gtest.h>

#include <array>

#include "contracts/image_source.h"
#include "fake/disk.h"
#include "fake/faults.h"
#include "fake/volume.h"
#include "gfx/codec/bmp_encoder.h"
#include "gui/resources/file_port.h"
#include "uefi/firmware.h"
#include "uefi/protocol.h"

namespace vorq::gui {
namespace {

constexpr EFI_GUID kKey = "0b1c2d3e-4f50-6172-8394-a5b6c7d8e9fa"_guid;

// The tests tell pictures apart by their size.
Bytes Picture(int width, int height = 1) {
  return ToVector(*gfx::EncodeBmp(gfx::Bitmap::Create(width, height).value()));
}

// Answers with a picture as wide as the id and, for a frame, two rows taller than its number.
struct SizeSource : ImageSourceProtocol, Instance<SizeSource> {
  SizeSource() : ImageSourceProtocol{} {
    GetImage = [](const EFI_GUID*, uint16_t id, const void** data, size_t* size) {
      return Get().Answer(Picture(id), data, size);
    };
    GetFrame = [](const EFI_GUID*, uint16_t id, uint64_t count, uint64_t frame, const void** data,
                  size_t* size) {
      EXPECT_EQ(count, 28U);
      return Get().Answer(Picture(id, static_cast<int>(frame) + 2), data, size);
    };
  }

  EFI_STATUS Answer(Bytes picture, const void** data, size_t* size) {
    file = std::move(picture);
    *data = file.data();
    *size = file.size();
    return EFI_SUCCESS;
  }

  Bytes file;
};

class Resources : public testing::Test {
 protected:
  fake::Firmware firmware_;
  CImageCache cache_;
};

TEST_F(Resources, VolumesAreSearchedInOrder) {
  const std::array disks = {&firmware_.AddDisk(fake::Bus::Sata), &firmware_.AddDisk(fake::Bus::Usb),
                            &firmware_.AddDisk(fake::Bus::Usb)};
  const auto found_on = [](std::string_view path) {
    Result<PortFile> file = PortOpenForKit(path);
    return file ? static_cast<int>(file->Size()) : -1;
  };
  for (size_t i = 0; i < disks.size(); ++i) disks[i]->Put(u"all", Bytes(i));
  disks[2]->Put(u"last", Bytes(2));

  EXPECT_EQ(found_on("FILE://all"), 0);
  EXPECT_EQ(found_on("file://fs1:\\all"), 1);
  EXPECT_EQ(found_on("file://fs7:\\last"), 2);
  for (const char* path : {"file:/all", "all", "file://none", "DroidSans.TTF"}) {
    EXPECT_EQ(found_on(path), -1) << path;
  }
  uefi::FindProtocol<EFI_LOADED_IMAGE_PROTOCOL>(uefi::ImageHandle())->DeviceHandle =
      disks[1]->handle();
  EXPECT_EQ(found_on("file://all"), 1);
  disks[2]->label = u"fs1 DATA";
  EXPECT_EQ(found_on("file://fs1:\\all"), 2);

  firmware_.faults().FailFrom("File.GetInfo", EFI_DEVICE_ERROR);
  EXPECT_EQ(found_on("file://all"), -1);
  for (const fake::Disk* disk : disks) EXPECT_EQ(disk->open_files(), 0U);
}

TEST_F(Resources, ReadsAndSeeksStayInsideTheFile) {
  firmware_.AddDisk(fake::Bus::Usb).Put(u"a", Bytes(20, 7));
  for (const auto& [path, too_far] :
       {std::pair(kBuiltInFaceName, EFI_INVALID_PARAMETER), {"file://a", EFI_NOT_FOUND}}) {
    PortFile file = *PortOpenForKit(path);
    Bytes buffer(10);
    EXPECT_EQ(file.Seek(file.Size() - 6, SeekOrigin::Start), EFI_SUCCESS);
    EXPECT_EQ(file.Read(buffer), 0U);
    EXPECT_EQ(file.Seek(7, SeekOrigin::Current), too_far);
    EXPECT_EQ(file.Read(std::span(buffer).first(6)), 6U);
    EXPECT_EQ(file.Seek(0, SeekOrigin::End), EFI_SUCCESS);
  }
  PortFile file = *PortOpenForKit("file://a");
  firmware_.faults().Fail("File.Read", EFI_DEVICE_ERROR);
  EXPECT_FALSE(file.ReadAll());
  EXPECT_EQ(ToVector(*file.ReadAll()), Bytes(20, 7));
}

TEST_F(Resources, FailuresGiveThePlaceholderAndAreTriedAgain) {
  fake::Disk& disk = firmware_.AddDisk(fake::Bus::Usb);
  EXPECT_EQ(CImageCache().GetByRef({.id = 5}), nullptr);

  disk.Put(u"invalid.png", Picture(9));
  disk.Put(u"a.bmp", Bytes{'B', 'M'});
  EXPECT_EQ(cache_.GetByFileName("file://a.bmp")->Width(), 9);
  EXPECT_EQ(cache_.GetByRef({kKey, 0})->Width(), 9);

  disk.Put(u"a.bmp", Picture(3));
  firmware_.volume().AddSection(kKey, EFI_SECTION_RAW, Picture(4));
  const gfx::Bitmap* image = cache_.GetByFileName("file://a.bmp");
  EXPECT_EQ(image->Width(), 3);
  EXPECT_EQ(cache_.GetByRef({kKey, 0})->Width(), 4);
  disk.Unplug();
  EXPECT_EQ(cache_.GetByFileName("file://a.bmp"), image);
}

TEST_F(Resources, AnimationIdsAreAskedForAsFrames) {
  SizeSource source;
  const auto installed = uefi::InstalledProtocol::Install<ImageSourceProtocol>(source);
  for (const auto& [id, height] : {std::pair<uint16_t, int>(2384, 1),
                                   {2385, 2},
                                   {2414, 31},
                                   {2415, 2},
                                   {2444, 31},
                                   {2445, 1}}) {
    EXPECT_EQ(cache_.GetByRef({.id = id})->GetSize(), (gfx::Size{id, height}));
  }
  EXPECT_EQ(cache_.GetByRef({kKey, 2384}), cache_.GetByRef({.id = 2384}));
}

TEST_F(Resources, PixelsReplaceAPictureUnderThoseWhoHoldIt) {
  const std::array<gfx::Color, 2> colors = {0xFF102030, 0x80FF0000};
  const gfx::Bitmap* held = cache_.SetPixels(ElementBytes(colors), 2, 1, kKey);
  EXPECT_EQ(held->At(1, 0), 0x80800000);
  EXPECT_EQ(cache_.SetPixels({}, 2, 1, kKey), nullptr);
  EXPECT_EQ(cache_.GetByRef({kKey, 0})->At(0, 0), colors[0]);

  cache_.SetPixels(ElementBytes(colors), 3, 1, kKey);
  EXPECT_EQ(held->Width(), 3);
  EXPECT_EQ(held->At(0, 0), gfx::kTransparent);
}

}  // namespace
}  // namespace vorq::gui
