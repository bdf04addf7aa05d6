// The files that pictures and typefaces are read from: built into the driver, or on a volume.
#pragma once

#include <optional>
#include <string_view>

#include "base/buffer.h"
#include "uefi/file.h"

namespace vorq::gui {

// The face that text falls back on when the firmware has no font files.
inline constexpr std::string_view kBuiltInFaceName = "DroidSans.ttf";

enum class SeekOrigin : uint8_t { Start = 0, Current = 1, End = 2 };

// An open file. It is closed when it is destroyed.
class PortFile {
 public:
  explicit PortFile(ByteView built_in) : memory_(built_in), size_(built_in.size()) {}
  PortFile(uefi::File device, uint64_t size) : device_(std::move(device)), size_(size) {}

  uint64_t Size() const { return size_; }

  // The number of bytes really read. A read that would pass the end reads nothing.
  size_t Read(MutableByteView into);
  // SeekOrigin::End goes to the very end; a file on a volume takes no offset with it.
  EFI_STATUS Seek(uint64_t offset, SeekOrigin origin);
  Result<Buffer> ReadAll();

 private:
  ByteView memory_;
  std::optional<uefi::File> device_;
  uint64_t size_;
  uint64_t position_ = 0;
};

// A plain name is a built-in file. "file://PATH" is sought on the driver's own volume and then on
// every other; "file://fsN:\PATH" puts volume N before the others. `mode` is an open mode of the
// file protocol.
Result<PortFile> PortOpen(std::string_view path, uint64_t mode);

inline Result<PortFile> PortOpenForKit(std::string_view path) {
  return PortOpen(path, uefi::File::kRead);
}

}  // namespace vorq::gui
