// LoadImage and StartImage. No machine code is run: an image is a function that the test gives.
#pragma once

#include <functional>
#include <list>
#include <map>
#include <vector>

#include "base/text.h"
#include "uefi/abi/device_path.h"
#include "uefi/abi/system_table.h"

namespace vorq::fake {

class Images {
 public:
  using Program = std::function<EFI_STATUS(EFI_HANDLE image)>;

  struct Launch {
    Bytes path;  // Without the end node.
    Bytes content;
    Bytes options;
    bool boot_policy;
  };

  // Makes `program` what these bytes do, whether loaded from memory, a disk or a volume.
  void Define(ByteView content, Program program);
  // Makes `program` what lies at a device path, given without its end node.
  void DefineAt(ByteView path, Program program);
  // The images that were started, in order.
  std::vector<Launch> started;

  // Makes a handle with a Loaded Image protocol.
  EFI_HANDLE Add(EFI_HANDLE device, ByteView file_path);
  // Calls the Unload function of every image that has one.
  void UnloadAll();

  EFI_STATUS LoadImage(bool boot_policy, EFI_HANDLE parent, const EFI_DEVICE_PATH_PROTOCOL* path,
                       const void* source, size_t size, EFI_HANDLE* image);
  EFI_STATUS StartImage(EFI_HANDLE image, size_t* exit_data_size, char16_t** exit_data);
  EFI_STATUS UnloadImage(EFI_HANDLE image);

 private:
  struct Image {
    EFI_HANDLE handle = nullptr;
    EFI_LOADED_IMAGE_PROTOCOL loaded{};
    Bytes file_path;
    Launch launch{};
    Program program;  // Empty once started.
  };

  Image* Find(EFI_HANDLE image);
  void Drop(EFI_HANDLE image);

  std::map<Bytes, Program> by_content_;
  std::map<Bytes, Program> by_path_;
  std::list<Image> images_;
};

}  // namespace vorq::fake
