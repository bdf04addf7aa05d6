#include "screens/session/part_set.h"

#include <algorithm>

namespace vorq::screens {

// A part leaves the list before it is destroyed, so its destructor may use the others.
void PartSet::Clear() {
  while (!entries_.empty()) {
    const Owner part = std::move(entries_.back().part);
    entries_.pop_back();
  }
}

void* PartSet::Find(const char* key) const {
  const auto found = std::ranges::find(entries_, key, &Entry::key);
  return found != entries_.end() ? found->part.get() : nullptr;
}

}  // namespace vorq::screens
