#include "reference_board/setup_forms/profile.h"

#include <array>

#include "base/build_settings.h"
#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "forms/setup.h"
#include "uefi/firmware.h"
#include "uefi/hardware.h"
#include "uefi/pool.h"
#include "uefi/protocol.h"

namespace vorq::board {
namespace {

namespace variable = forms::setup::variable;

constexpr forms::FormVariable kSettings[] = {variable::kSetup,
                                             variable::kVARSTORE_OCMR_SETTINGS_NAME,
                                             variable::kZuvo, variable::kNetworkStackVar};

// A profile is a CRC-32 of the rest, this record, and the values of kSettings back to back.
struct Origin {
  std::array<char16_t, 32> board_model;
  uint32_t cpu_family;
};

Origin ThisMachine() {
  constexpr uint32_t kSignatureLeaf = 1;
  constexpr uint32_t kFamilyBits = 0x0FF00F00;
  Origin origin = {.cpu_family = uefi::Hardware::Get().CpuId(kSignatureLeaf).eax & kFamilyBits};
  CopyToField(origin.board_model, Widen(settings::kBoardModel));
  return origin;
}

uint32_t Crc32(ByteView bytes) {
  uint32_t crc = 0;
  uefi::BootServices().CalculateCrc32(bytes.data(), bytes.size(), &crc);
  return crc;
}

Result<std::vector<MutableByteView>> FindCachedSettings() {
  const auto* services = TRY(uefi::LocateProtocol<SetupServicesProtocol>());
  std::vector<MutableByteView> values;
  for (const forms::FormVariable& setting : kSettings) {
    void* data = nullptr;
    uint64_t size = 0;
    TRY(services->FindCachedVariable(setting.name, &setting.guid, &data, &size));
    values.push_back(
        TRY(Slice(MutableByteView(static_cast<uint8_t*>(data), size), 0, setting.size)));
  }
  return values;
}

Bytes BuildProfile(std::span<const MutableByteView> values) {
  ByteWriter body;
  body.Write(ThisMachine());
  for (const MutableByteView value : values) body.Append(value);
  return ByteWriter().U32(Crc32(body.View())).Append(body.View()).Take();
}

ProfileResult ApplyProfile(ByteView profile, std::span<const MutableByteView> values) {
  ByteReader reader(profile);
  const Result<uint32_t> crc = reader.U32();
  const Result<Origin> origin = reader.Read<Origin>();
  if (!crc || !origin || *crc != Crc32(profile.subspan(sizeof(*crc)))) {
    return ProfileResult::Damaged;
  }
  const Origin own = ThisMachine();
  if (origin->board_model != own.board_model || profile.size() != BuildProfile(values).size()) {
    return ProfileResult::OtherPlatform;
  }
  if (origin->cpu_family != own.cpu_family) return ProfileResult::OtherCpuFamily;
  for (const MutableByteView value : values) CopyBytes(value, *reader.Bytes(value.size()));
  return ProfileResult::Success;
}

}  // namespace

EFI_STATUS OpenProfilePage() {
  return TRY(uefi::LocateProtocol<SetupServicesProtocol>())->LaunchKestoProfile(TransferProfile);
}

ProfileResult TransferProfile(ProfileOperation operation, uint64_t* size, void** image) {
  const Result<std::vector<MutableByteView>> values = FindCachedSettings();
  if (!values || size == nullptr || image == nullptr) return ProfileResult::Failed;
  if (operation == ProfileOperation::Load) return ApplyProfile(ViewOf(*image, *size), *values);

  Result<uefi::PoolBytes> profile = uefi::CopyToPool(BuildProfile(*values));
  if (!profile) return ProfileResult::Failed;
  *size = profile->size();
  *image = profile->Release();
  return ProfileResult::Success;
}

}  // namespace vorq::board
