// The firmware's way of returning data of unknown size.
#pragma once

#include "base/buffer.h"

namespace vorq::uefi {

// Calls `query(void* buffer, size_t* size)` without a buffer and, when that answers
// EFI_BUFFER_TOO_SMALL, once more with one of the size it asked for.
template <typename Query>
Result<Buffer> QuerySized(Query query) {
  size_t size = 0;
  if (const EFI_STATUS status = query(nullptr, &size); status != EFI_BUFFER_TOO_SMALL) {
    TRY(status);
    return Buffer();
  }
  Buffer buffer = TRY(Buffer::Allocate(size));
  TRY(query(buffer.data(), &size));
  buffer.Truncate(size);
  return buffer;
}

}  // namespace vorq::uefi
