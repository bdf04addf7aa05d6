#include "uefi/pool.h"

#include "uefi/firmware.h"

namespace vorq::uefi {

void PoolDeleter::operator()(const void* block) const {
  BootServices().FreePool(const_cast<void*>(block));
}

Result<PoolBytes> EngineAlloc(size_t size) {
  void* block = nullptr;
  if (Failed(BootServices().AllocatePool(EfiBootServicesData, size, &block))) {
    return EFI_OUT_OF_RESOURCES;
  }
  return PoolBytes(PoolPtr<uint8_t>(static_cast<uint8_t*>(block)), size);
}

Result<PoolBytes> EngineAllocZeroed(size_t size) {
  PoolBytes block = TRY(EngineAlloc(size));
  std::memset(block.data(), 0, size);
  return block;
}

Result<PoolBytes> CopyToPool(ByteView bytes) {
  PoolBytes block = TRY(EngineAlloc(bytes.size()));
  CopyBytes(block, bytes);
  return block;
}

Result<PoolPtr<char16_t>> CopyToPool(StringView text) {
  PoolBytes block = TRY(CopyToPool(TerminatedBytes(text)));
  return PoolPtr<char16_t>(reinterpret_cast<char16_t*>(block.Release()));
}

}  // namespace vorq::uefi
