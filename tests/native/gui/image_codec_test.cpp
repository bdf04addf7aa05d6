// The decoders, judged against files that Debian's cjpeg, djpeg, ImageMagick and Pillow write.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gfx/codec/image_decoder.h"
#include "gfx/codec/jpeg_math.h"
#include "gfx/codec/logo_decoder.h"
#include "support/files.h"

namespace vorq::gfx {
namespace {

using test::OutputOf;

// How far any channel may be from what djpeg makes of the same file.
constexpr int kLevelsFromDjpeg = 8;

// Writes a picture with edges, ramps and a size that fills no block, after `steps` in Pillow.
std::string Sample(const std::string& steps, const std::string& format) {
  return "/usr/bin/python3 -c 'import sys; from PIL import Image;"
         "i = Image.new(\"RGBA\", (37, 21));"
         "i.putdata([(x * 7, y * 12, 200 * (x // 5 % 2), 255 - x * 6)"
         " for y in range(21) for x in range(37)]);"
         "i" +
         steps + ".save(sys.stdout.buffer, \"" + format + "\")'";
}

std::string Jpeg(const std::string& options) {
  return Sample(".convert(\"RGB\")", "PPM") + " | cjpeg -quality 90 " + options;
}

// The largest difference in any channel from the pixels that end a PPM file.
int Deviation(const Bitmap& bitmap, const Bytes& ppm) {
  const uint8_t* rgb = ppm.data() + ppm.size() - bitmap.Pixels().size() * 3;
  int worst = 0;
  for (const Pixel pixel : bitmap.Pixels()) {
    for (const uint8_t channel : {RedOf(pixel), GreenOf(pixel), BlueOf(pixel)}) {
      worst = std::max(worst, std::abs(channel - *rgb++));
    }
  }
  return worst;
}

Bytes::iterator Marker(Bytes& file, uint8_t marker) {
  const uint8_t wanted[] = {0xFF, marker};
  return std::search(file.begin(), file.end(), wanted, wanted + 2);
}

TEST(Jpeg, DecodesToWithinAFewLevelsOfDjpeg) {
  for (const char* options : {"-sample 1x1", "-sample 2x2", "-sample 2x2 -optimize"}) {
    const Bytes file = OutputOf(Jpeg(options));
    const Bytes expected = OutputOf(Jpeg(options) + " | djpeg -nosmooth");
    for (const auto decode : {DecodeImage, DecodeJpegToBlt}) {
      const Result<Bitmap> image = decode(file);
      ASSERT_TRUE(image) << options;
      ASSERT_EQ(image->GetSize(), (Size{37, 21}));
      EXPECT_TRUE(image->IsOpaque());
      EXPECT_LE(Deviation(*image, expected), kLevelsFromDjpeg) << options;
    }
  }
}

// Photographs, sharp coloured edges and flat colours, at low and high quality.
TEST(Jpeg, ImageMagickFilesDecodeToWithinAFewLevelsOfDjpeg) {
  const std::string sources[] = {
      "-size 100x50 -seed 3 plasma:fractal",
      "rose:",
      "-size 100x50 xc:white -fill '#E01010' -draw 'rectangle 8,8 40,30' -fill '#1030F0'"
      " -draw 'circle 70,25 70,45' -stroke black -draw 'line 0,49 99,0'",
      "netscape:",
      "-size 40x24 xc:'#3060C0'",
  };
  for (const std::string& source : sources) {
    for (const char* quality : {"50", "75", "100"}) {
      for (const char* sampling : {"1x1", "2x2"}) {
        const std::string make = "/usr/bin/convert " + source + " -quality " + quality +
                                 " -sampling-factor " + sampling + " jpg:-";
        const Bytes file = OutputOf(make);
        const Bytes expected = OutputOf(make + " | djpeg -nosmooth");
        const std::string name = source + " at " + quality + ", " + sampling;
        for (const auto decode : {DecodeImage, DecodeJpegToBlt}) {
          const Result<Bitmap> image = decode(file);
          ASSERT_TRUE(image) << name;
          EXPECT_LE(Deviation(*image, expected), kLevelsFromDjpeg) << name;
        }
      }
    }
  }
}

TEST(Jpeg, ArithmeticIsExact) {
  EXPECT_EQ(YCbCrToRgb(128, 0, 0), 0x808080U);
  EXPECT_EQ(YCbCrToRgb(255, 0, 127), 0xFFA4FFU);
  EXPECT_EQ(YCbCrToRgb(10, -100, 50), 0x510800U);
  int16_t values[8] = {64};
  InverseDct8x8(values, 1);
  EXPECT_EQ(std::count(values, values + 8, 22), 8);
}

TEST(Jpeg, KindsThatAreNotHandledAreRefused) {
  for (const char* options : {"-sample 2x1", "-grayscale", "-progressive", "-restart 1"}) {
    const Bytes file = OutputOf(Jpeg(options));
    EXPECT_EQ(DecodeJpeg(file).Status(), EFI_UNSUPPORTED) << options;
    EXPECT_EQ(DecodeJpegToBlt(file).Status(), EFI_UNSUPPORTED) << options;
  }
}

TEST(Jpeg, LogosAndPicturesHaveTheirOwnRules) {
  static constexpr auto kInsert = [](Bytes& file, const Bytes& segment) {
    file.insert(Marker(file, 0xDB), segment.begin(), segment.end());
  };
  const struct {
    const char* name;
    void (*edit)(Bytes&);
    bool logo;
    bool picture;
  } cases[] = {
      {"no JFIF", [](Bytes& f) { Marker(f, 0xE0)[1] = 0xE1; }, true, false},
      {"no end marker", [](Bytes& f) { f.resize(f.size() - 2); }, true, false},
      {"idle DRI",
       [](Bytes& f) {
         kInsert(f, {0xFF, 0xDD, 0, 4, 0, 0});
       },
       true, false},
      {"unknown marker",
       [](Bytes& f) {
         kInsert(f, {0xFF, 0xDE, 0, 2});
       },
       false, true},
      {"markers in a comment",
       [](Bytes& f) {
         kInsert(f, {0xFF, 0xFE, 0, 4, 0xFF, 0xDD});
       },
       true, true},
      {"short scan", [](Bytes& f) { f.erase(f.end() - 60, f.end() - 2); }, false, false},
      {"too many codes", [](Bytes& f) { std::swap(Marker(f, 0xC4)[5], Marker(f, 0xC4)[7]); }, false,
       false},
      {"no height", [](Bytes& f) { Marker(f, 0xC0)[6] = 0; }, false, false},
      {"huge", [](Bytes& f) { std::fill_n(Marker(f, 0xC0) + 5, 4, 0x7F); }, false, false},
  };
  const Bytes sound = OutputOf(Jpeg(""));
  for (const auto& [name, edit, logo, picture] : cases) {
    Bytes file = sound;
    edit(file);
    EXPECT_EQ(DecodeJpegToBlt(file).Status(), logo ? EFI_SUCCESS : EFI_UNSUPPORTED) << name;
    EXPECT_EQ(DecodeJpeg(file).Status(), picture ? EFI_SUCCESS : EFI_UNSUPPORTED) << name;
  }
}

TEST(BmpAndPng, DecodeExactlyAndRefuseTruncatedFiles) {
  for (const std::string steps : {".convert(\"1\")", ".convert(\"RGB\").quantize(16)",
                                  ".convert(\"L\")", ".convert(\"RGB\")"}) {
    const Bytes expected = OutputOf(Sample(steps + ".convert(\"RGB\")", "PPM"));
    const Bytes bmp = OutputOf(Sample(steps, "BMP"));
    const Bytes png = OutputOf(Sample(steps, "PNG"));
    for (const auto& [decode, file] :
         {std::pair(&DecodeImage, bmp), {&DecodeBmpToBlt, bmp}, {&DecodeImage, png}}) {
      const Result<Bitmap> image = decode(file);
      ASSERT_TRUE(image) << steps;
      EXPECT_TRUE(image->IsOpaque());
      EXPECT_EQ(Deviation(*image, expected), 0) << steps;
      EXPECT_EQ(decode(ByteView(file).first(file.size() - 30)).Status(), EFI_UNSUPPORTED);
    }
  }
}

std::string Magick(const std::string& steps, const std::string& format) {
  return "/usr/bin/convert rose: " + steps + " " + format + ":-";
}

// ImageMagick writes a 108- or 124-byte information header unless told "bmp3".
TEST(Bmp, ImageMagickFilesDecodeExactly) {
  for (const std::string steps : {"-monochrome", "-colors 16 -type Palette",
                                  "-colors 200 -type Palette -compress none", "-type TrueColor"}) {
    for (const std::string format : {"bmp", "bmp3"}) {
      const Bytes file = OutputOf(Magick(steps, format));
      const Bytes expected =
          OutputOf(Magick(steps, format) + " | /usr/bin/convert - -depth 8 ppm:-");
      for (const auto decode : {DecodeBmpToBlt, DecodeImage}) {
        const Result<Bitmap> image = decode(file);
        ASSERT_TRUE(image) << steps << " " << format;
        EXPECT_EQ(Deviation(*image, expected), 0) << steps << " " << format;
      }
    }
  }
  // Its defaults for 8 bits (RLE) and for 32 bits (channel masks) are not for the POST screen.
  const Bytes run_lengths = OutputOf(Magick("-colors 200 -type Palette", "bmp"));
  const Bytes masked = OutputOf(Magick("-type TrueColorAlpha", "bmp"));
  EXPECT_EQ(DecodeBmpToBlt(run_lengths).Status(), EFI_UNSUPPORTED);
  EXPECT_EQ(DecodeImage(run_lengths).Status(), EFI_UNSUPPORTED);
  EXPECT_EQ(DecodeBmpToBlt(masked).Status(), EFI_UNSUPPORTED);
  EXPECT_EQ(Deviation(*DecodeImage(masked), OutputOf(Magick("", "ppm"))), 0);
}

TEST(BmpAndPng, OnlyPngAlphaCounts) {
  const Result<Bitmap> png = DecodeImage(OutputOf(Sample("", "PNG")));
  EXPECT_FALSE(png->IsOpaque());
  EXPECT_EQ(png->At(16, 2), Premultiply(Argb(159, 112, 24, 200)));
  EXPECT_EQ(DecodeBmpToBlt(OutputOf(Sample("", "BMP")))->At(16, 2), Argb(255, 112, 24, 200));
}

TEST(Bmp, HeaderFieldsAreHeededAndChecked) {
  // 3 x 2 pixels of 4 bits, with a palette of three colours.
  Bytes sound(54);
  for (const auto& [offset, value] :
       {std::pair(0, 0x4D42), {10, 66}, {14, 40}, {18, 3}, {22, 2}, {28, 4}}) {
    WriteAt(sound, offset, value);
  }
  Append(sound, Bytes{1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0x01, 0x20, 0, 0, 0x21, 0x00, 0, 0});
  const auto with = [&](size_t offset, int32_t value) {
    Bytes file = sound;
    WriteAt(file, offset, value);
    return file;
  };
  EXPECT_EQ(DecodeBmpToBlt(sound)->At(0, 0), 0xFF030000);
  EXPECT_EQ(DecodeBmpToBlt(sound)->At(1, 1), 0xFF000200);
  EXPECT_EQ(DecodeBmp(with(22, -2))->At(0, 0), 0xFF000001);

  const std::pair<size_t, int32_t> faults[] = {{0, 0x4D43},     {10, -1}, {18, 0}, {18, 1 << 30},
                                               {22, INT32_MIN}, {28, 2},  {30, 1}, {66, 0xFF}};
  for (const auto& [offset, value] : faults) {
    EXPECT_EQ(DecodeBmpToBlt(with(offset, value)).Status(), EFI_UNSUPPORTED) << offset;
    EXPECT_EQ(DecodeBmp(with(offset, value)).Status(), EFI_UNSUPPORTED) << offset;
  }
}

}  // namespace
}  // namespace vorq::gfx
