#include "reference_board/drive_security/secured_drive.h"

#include <mbedtls/sha256.h>

#include "reference_board/common/log.h"
#include "reference_board/common/settings.h"
#include "uefi/abi/file_system.h"
#include "uefi/firmware.h"

namespace vorq::board {
namespace {

constexpr EFI_GUID kDriveMemory = "9C4B61E7-D305-48FA-B72E-1F86A0C5D493"_guid;

using Digest = std::array<uint8_t, 32>;

bool IsSet(const Digest& digest) { return digest != Digest{}; }

// The hash reads the caller's buffer in place and wipes its own state.
Digest DigestOf(const char* text) {
  Digest digest = {};
  if (text[0] != '\0') {
    mbedtls_sha256_ret(reinterpret_cast<const uint8_t*>(text), sizeof(HddPassword), digest.data(),
                       /*is224=*/0);
  }
  return digest;
}

}  // namespace

SecuredDrive::SecuredDrive(const SataDrive& drive)
    : HddSecurityProtocol{.bus = HddBus::Ahci},
      handle_(drive.handle),
      port_(drive.port),
      variable_name_(Format(u"DrivePasswords%d", drive.port)) {
  drive.Model().copy(model, sizeof(model));
  GetStatus = [](Self* self, uint16_t* status) { return *status = Of(self).Status(), EFI_SUCCESS; };
  SetPassword = [](Self* self, HddPasswordKind kind, const char* text, uint16_t /*revision*/) {
    return Of(self).Set(kind, text);
  };
  Unlock = [](Self* self, HddPasswordKind kind, const char* text) {
    return Of(self).Open(kind, text);
  };
  ClearPassword = [](Self* self, HddPasswordKind kind, const char* current) {
    return Of(self).Clear(kind, current);
  };
  FreezeLock = [](Self* self) { return Of(self).Freeze(); };
  GetPasswordFlags = [](Self* self, uint32_t* flags) {
    return *flags = Of(self).Flags(), EFI_SUCCESS;
  };
}

SecuredDrive::~SecuredDrive() { SetLocked(false); }

SecuredDrive& SecuredDrive::Of(HddSecurityProtocol* protocol) {
  return static_cast<SecuredDrive&>(*protocol);
}

EFI_STATUS SecuredDrive::Start() {
  passwords_ = uefi::ReadVariableAs<Passwords>({variable_name_, kDriveMemory}).ValueOr({});
  SetLocked(IsSet(passwords_.user));
  installed_ = TRY(uefi::InstalledProtocol::Install<HddSecurityProtocol>(*this, handle_));
  return EFI_SUCCESS;
}

uint16_t SecuredDrive::Status() const {
  return kSupported | (IsSet(passwords_.user) ? kEnabled : 0) | (locked_ ? kLocked : 0) |
         (frozen_ ? kFrozen : 0) | (tries_left_ == 0 ? kCountExpired : 0);
}

uint32_t SecuredDrive::Flags() const {
  return (IsSet(passwords_.master) ? kMasterUsable : 0) |
         (IsSet(passwords_.user) ? kUserInstalled : 0);
}

EFI_STATUS SecuredDrive::Set(HddPasswordKind kind, const char* text) {
  if (locked_ || frozen_ || NumberSetting(u"drive_refuses_passwords") != 0) return EFI_DEVICE_ERROR;
  Passwords changed = passwords_;
  changed[kind] = DigestOf(text);
  return Store(changed);
}

EFI_STATUS SecuredDrive::Open(HddPasswordKind kind, const char* text) {
  if (frozen_ || tries_left_ == 0) return EFI_DEVICE_ERROR;
  if (!Matches(kind, text)) {
    if (locked_) --tries_left_;
    return EFI_DEVICE_ERROR;
  }
  SetLocked(false);
  return EFI_SUCCESS;
}

// Either password ends the protection; the master password itself stays.
EFI_STATUS SecuredDrive::Clear(HddPasswordKind kind, const char* current) {
  if (locked_ || frozen_ || !Matches(kind, current)) return EFI_DEVICE_ERROR;
  return Store({.master = passwords_.master});
}

EFI_STATUS SecuredDrive::Freeze() {
  if (locked_) return EFI_DEVICE_ERROR;
  frozen_ = true;
  Log(u"drive %d: frozen", port_);
  return EFI_SUCCESS;
}

bool SecuredDrive::Matches(HddPasswordKind kind, const char* text) {
  return IsSet(passwords_[kind]) && passwords_[kind] == DigestOf(text);
}

EFI_STATUS SecuredDrive::Store(const Passwords& passwords) {
  TRY(uefi::WriteVariable({variable_name_, kDriveMemory}, uefi::kStored, BytesOf(passwords)));
  passwords_ = passwords;
  return EFI_SUCCESS;
}

// While its blocks are held exclusively, no partition or file system can be found on the disk.
void SecuredDrive::SetLocked(bool locked) {
  if (std::exchange(locked_, locked) == locked) return;
  const EFI_GUID* blocks = &EFI_BLOCK_IO_PROTOCOL::kGuid;
  if (locked) {
    void* interface = nullptr;
    uefi::BootServices().OpenProtocol(handle_, blocks, &interface, uefi::ImageHandle(), handle_,
                                      EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_EXCLUSIVE);
  } else {
    uefi::BootServices().CloseProtocol(handle_, blocks, uefi::ImageHandle(), handle_);
  }
  Log(u"drive %d: %s", port_, locked ? u"locked" : u"unlocked");
}

}  // namespace vorq::board
