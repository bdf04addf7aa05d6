#include "fake/display.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>

#include "fake/firmware.h"
#include "fake/pool.h"
#include "fake/runner.h"

namespace vorq::fake {
namespace {

constexpr size_t kPixelSize = sizeof(uint32_t);
constexpr uint32_t kColorMask = 0xFFFFFF;

EFI_GRAPHICS_OUTPUT_MODE_INFORMATION Describe(Resolution mode) {
  return {0, mode.width, mode.height, PixelBlueGreenRedReserved8BitPerColor, {}, mode.width};
}

// The corner of a rectangle in a run of rows.
struct Rows {
  Rows(void* start, size_t stride, size_t x, size_t y)
      : corner(static_cast<uint8_t*>(start) + y * stride + x * kPixelSize), stride(stride) {}

  uint8_t* corner;
  size_t stride;
};

// A PNG chunk: its length, type and data, and the CRC of type and data, big-endian.
void AppendChunk(std::string& file, std::string_view type, std::string_view data) {
  const auto append_word = [&file](uint32_t word) {
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<char>(word >> shift));
  };
  append_word(static_cast<uint32_t>(data.size()));
  const size_t start = file.size();
  file.append(type).append(data);
  const auto* checked = reinterpret_cast<const Bytef*>(file.data() + start);
  append_word(static_cast<uint32_t>(crc32_z(0, checked, file.size() - start)));
}

// Screens are saved as 8-bit RGB, one filter byte of 0 before each row.
std::string EncodePng(std::span<const uint32_t> pixels, uint32_t width, uint32_t height) {
  std::string rows;
  rows.reserve(size_t{height} * (1 + 3 * size_t{width}));
  for (uint32_t y = 0; y < height; ++y) {
    rows.push_back(0);
    for (const uint32_t pixel : pixels.subspan(size_t{y} * width, width)) {
      for (const int shift : {16, 8, 0}) rows.push_back(static_cast<char>(pixel >> shift));
    }
  }
  std::string packed(compressBound(rows.size()), '\0');
  uLongf packed_size = packed.size();
  Require(compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                    reinterpret_cast<const Bytef*>(rows.data()), rows.size(), Z_BEST_SPEED) == Z_OK,
          "the screen could not be compressed");
  packed.resize(packed_size);

  constexpr std::string_view kSignature = "\x89PNG\r\n\x1A\n";
  constexpr char kDepth = 8, kTrueColor = 2;
  std::string header;
  for (const uint32_t size : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<char>(size >> shift));
  }
  header += {kDepth, kTrueColor, 0, 0, 0};
  std::string file(kSignature);
  AppendChunk(file, "IHDR", header);
  AppendChunk(file, "IDAT", packed);
  AppendChunk(file, "IEND", {});
  return file;
}

void CopyRows(Rows to, Rows from, size_t width, size_t height) {
  const bool bottom_up = to.corner > from.corner;
  for (size_t i = 0; i < height; ++i) {
    const size_t row = bottom_up ? height - 1 - i : i;
    std::memmove(to.corner + row * to.stride, from.corner + row * from.stride, width * kPixelSize);
  }
}

}  // namespace

Display::Display() {
  FAKE_BIND(protocol_, "Display", QueryMode, TPL_NOTIFY);
  FAKE_BIND(protocol_, "Display", SetMode, TPL_NOTIFY);
  FAKE_BIND(protocol_, "Display", Blt, TPL_NOTIFY);
  protocol_.Mode = &mode_;
  mode_.Info = &info_;
  mode_.SizeOfInfo = sizeof(info_);
  SetModes({{640, 480}, {800, 600}, {1024, 768}, {1920, 1080}}, 1);
}

void Display::SetModes(std::vector<Resolution> modes, uint32_t current) {
  modes_ = std::move(modes);
  mode_.MaxMode = modes_.size();
  SetMode(current);
}

uint32_t Display::Pixel(uint32_t x, uint32_t y) const {
  Require(Holds(x, y, 1, 1), "a pixel outside the screen was asked for");
  return pixels_[size_t{y} * resolution().width + x] & kColorMask;
}

void Display::SavePng(const std::string& path) const {
  std::ofstream file(path, std::ios::binary);
  file << EncodePng(pixels_, resolution().width, resolution().height);
  Require(file.good(), "the screen could not be saved");
}

EFI_STATUS Display::QueryMode(uint32_t mode, size_t* size,
                              EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  if (size == nullptr || info == nullptr || mode >= modes_.size()) return EFI_INVALID_PARAMETER;
  *size = sizeof(**info);
  *info = static_cast<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION*>(
      Firmware::Get().pool().Copy(BytesOf(Describe(modes_[mode]))));
  return EFI_SUCCESS;
}

EFI_STATUS Display::SetMode(uint32_t mode) {
  if (mode >= modes_.size()) return EFI_UNSUPPORTED;
  mode_.Mode = mode;
  info_ = Describe(modes_[mode]);
  const size_t count = size_t{info_.HorizontalResolution} * info_.VerticalResolution;
  pixels_.resize(count);
  std::memset(pixels_.data(), 0, count * kPixelSize);
  mode_.FrameBufferBase = reinterpret_cast<uintptr_t>(pixels_.data());
  mode_.FrameBufferSize = count * kPixelSize;
  return EFI_SUCCESS;
}

EFI_STATUS Display::Blt(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                        EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t source_x,
                        size_t source_y, size_t x, size_t y, size_t width, size_t height,
                        size_t delta) {
  const bool reads = operation == EfiBltVideoToBltBuffer || operation == EfiBltVideoToVideo;
  const bool writes = operation != EfiBltVideoToBltBuffer;
  if (width == 0 || height == 0 || operation >= EfiGraphicsOutputBltOperationMax ||
      (reads && !Holds(source_x, source_y, width, height)) ||
      (writes && !Holds(x, y, width, height))) {
    return EFI_INVALID_PARAMETER;
  }
  const auto screen = [this](size_t left, size_t top) {
    return Rows(pixels_.data(), resolution().width * kPixelSize, left, top);
  };
  if (delta == 0) delta = width * kPixelSize;
  if (operation == EfiBltVideoFill) {
    std::vector row(width, *buffer);
    CopyRows(screen(x, y), Rows(row.data(), 0, 0, 0), width, height);
  } else {
    CopyRows(writes ? screen(x, y) : Rows(buffer, delta, x, y),
             reads ? screen(source_x, source_y) : Rows(buffer, delta, source_x, source_y), width,
             height);
  }
  if (writes) {
    pixels_sent += width * height;
    ++transfers;
    Firmware::Get().runner().NoteActivity();
  }
  return EFI_SUCCESS;
}

bool Display::Holds(size_t x, size_t y, size_t width, size_t height) const {
  const Resolution size = resolution();
  return x <= size.width && width <= size.width - x && y <= size.height &&
         height <= size.height - y;
}

}  // namespace vorq::fake
