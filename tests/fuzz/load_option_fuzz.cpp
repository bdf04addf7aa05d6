// Boot#### and Driver#### can be written by the operating system.
#include "contracts/load_option.h"

#include "fake/device_path.h"
#include "fuzz/fuzz.h"

namespace vorq::fuzz {

std::vector<Bytes> Seeds() {
  const Bytes second = fake::Ended(fake::PciNodes(1));
  const uefi::DevicePath legacy = uefi::DevicePath().Append(BBS_DEVICE_PATH, BBS_BBS_DP, Bytes(4));
  return {SerializeLoadOption({1, u"Disk", uefi::DevicePath().AppendFile(u"\\a.efi"), {}, {1, 2}}),
          SerializeLoadOption({0, u"", legacy, second, {}})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Result<LoadOption> option = ParseLoadOption({data, size});
  if (!option) return 0;
  GetBbsDeviceType(option->path);
  const Result<LoadOption> again = ParseLoadOption(SerializeLoadOption(*option));
  Require(again && again->description == option->description && again->path == option->path &&
              again->optional_data == option->optional_data,
          "an option changed when it was stored and read again");
  return 0;
}

}  // namespace vorq::fuzz
