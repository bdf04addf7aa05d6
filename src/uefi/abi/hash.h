// The platform's hash service.
#pragma once

#include <array>

#include "uefi/abi/types.h"

inline constexpr EFI_GUID EFI_HASH_ALGORITHM_SHA256_GUID =
    "51AA59DE-FDF2-4EA3-BC63-875FB7842EE9"_guid;

using EFI_SHA256_HASH = std::array<uint8_t, 32>;

union EFI_HASH_OUTPUT {
  EFI_SHA256_HASH* Sha256Hash;
};

struct EFI_HASH_PROTOCOL {
  static constexpr EFI_GUID kGuid = "C5184932-DBA5-46DB-A5BA-CC0BDA9C1435"_guid;
  using Self = EFI_HASH_PROTOCOL;

  EFI_STATUS (*GetHashSize)(const Self* This, const EFI_GUID* HashAlgorithm, size_t* HashSize);
  EFI_STATUS (*Hash)
  (const Self* This, const EFI_GUID* HashAlgorithm, bool Extend, const uint8_t* Message,
   uint64_t MessageSize, EFI_HASH_OUTPUT* Hash);
};
