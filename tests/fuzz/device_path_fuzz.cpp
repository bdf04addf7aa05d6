// Device paths come from boot options, which the operating system can write.
#include "uefi/device_path.h"

#include "fake/device_path.h"
#include "fake/firmware.h"
#include "fuzz/fuzz.h"

namespace vorq::fuzz {

std::vector<Bytes> Seeds() {
  using fake::Ended;
  using fake::PathNode;
  const Bytes body(sizeof(HARDDRIVE_DEVICE_PATH), 1);
  std::vector<Bytes> seeds = {Ended(fake::Join({fake::PciNodes(1), fake::FileNode(u"\\a.efi")}))};
  for (const uint8_t subtype : {MSG_ATAPI_DP, MSG_USB_DP, MSG_MAC_ADDR_DP, MSG_SATA_DP}) {
    seeds.push_back(Ended(PathNode(MESSAGING_DEVICE_PATH, subtype, body)));
  }
  seeds.push_back(Ended(PathNode(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP, body)));
  seeds.push_back(Ended(PathNode(BBS_DEVICE_PATH, BBS_BBS_DP, body)));
  return seeds;
}

}  // namespace vorq::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using vorq::uefi::DevicePath;
  constexpr size_t kLongestText = 511;
  static const vorq::fake::Firmware firmware;
  const vorq::Result<DevicePath> path = DevicePath::Parse({data, size});
  if (!path) return 0;
  vorq::Require(*DevicePath::Parse(path->View()) == *path, "a path changed when read again");
  vorq::Require(FormatDevicePathText(*path).size() <= kLongestText, "the text is too long");
  return 0;
}
