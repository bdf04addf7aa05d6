// A search for secrets in memory that is given back: pool blocks and pages as they are freed and
// at switch-off, and, under AddressSanitizer, every heap block as it is freed.
#pragma once

#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/scope.h"
#include "base/text.h"

namespace vorq::fake {

// While one exists, each block that holds `secret`, in UTF-16 or in ASCII, is noted; its end
// fails the test if any was. There is one at a time.
class FreedMemoryWatch : Pinned {
 public:
  explicit FreedMemoryWatch(StringView secret);
  ~FreedMemoryWatch();

  // A description of the blocks found so far ("heap 64", "pool 40"), which it then forgets.
  std::string TakeFindings();
};

// Called by the pool with each block that it takes back, before the block goes to the heap.
void LookAtFreedMemory(ByteView block, const char* kind);

}  // namespace vorq::fake
