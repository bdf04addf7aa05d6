// The ATA security feature set, modelled for an emulated disk that has none.
#pragma once

#include "base/scope.h"
#include "reference_board/common/sata_drives.h"
#include "uefi/protocol.h"

namespace vorq::board {

// The passwords are kept in a variable, in place of the drive's own hidden sectors, as SHA-256
// digests: the host's memory is no place for them, and a search of it finds only what the setup
// driver left. Every start counts as a power-on: a drive with a user password is locked, and has
// five tries.
class SecuredDrive : HddSecurityProtocol, Pinned {
 public:
  explicit SecuredDrive(const SataDrive& drive);
  ~SecuredDrive();

  EFI_STATUS Start();
  uint16_t Status() const;
  uint16_t port() const { return port_; }

 private:
  static constexpr int kTries = 5;

  // Of the 33-byte password; all zero when there is none.
  using Digest = std::array<uint8_t, 32>;

  struct Passwords {
    Digest user;
    Digest master;

    Digest& operator[](HddPasswordKind kind) {
      return kind == HddPasswordKind::User ? user : master;
    }
  };

  static SecuredDrive& Of(HddSecurityProtocol* protocol);

  EFI_STATUS Set(HddPasswordKind kind, const char* text);
  EFI_STATUS Open(HddPasswordKind kind, const char* text);
  EFI_STATUS Clear(HddPasswordKind kind, const char* current);
  EFI_STATUS Freeze();
  uint32_t Flags() const;

  bool Matches(HddPasswordKind kind, const char* text);
  EFI_STATUS Store(const Passwords& passwords);
  void SetLocked(bool locked);

  EFI_HANDLE handle_;
  uint16_t port_;
  String variable_name_;
  Passwords passwords_ = {};
  bool locked_ = false;
  bool frozen_ = false;
  int tries_left_ = kTries;
  uefi::InstalledProtocol installed_;
};

}  // namespace vorq::board
