#include "engine/forms/question_index.h"

#include <algorithm>

#include "engine/ifr/readers.h"

namespace vorq::engine {

QuestionIndex::QuestionIndex(std::span<const PageRef> pages) {
  for (const PageRef& page : pages) {
    if (page->hii_handle == nullptr) continue;
    const auto package = reinterpret_cast<uintptr_t>(page->hii_handle);
    uint32_t position = 0;
    for (const ControlRef& control : page->controls) {
      if (!IsQuestion(control->question)) continue;
      entries_.push_back({{package, control->question_id, page->page_number, position++}, control});
    }
  }
  // Forms mostly number their questions in order.
  const auto by_key = [](const Entry& a, const Entry& b) { return a.key < b.key; };
  if (!std::is_sorted(entries_.begin(), entries_.end(), by_key)) {
    std::sort(entries_.begin(), entries_.end(), by_key);
  }
}

const ControlRecord* QuestionIndex::Find(uint16_t question_id, const PageRecord& page) const {
  const auto package = reinterpret_cast<uintptr_t>(page.hii_handle);
  const Entry* entry = FindFrom({package, question_id, page.page_number, 0});
  if (entry == nullptr || entry->key.page != page.page_number) {
    entry = FindFrom({package, question_id, kRootPage, 0});
  }
  return entry != nullptr ? entry->control.get() : nullptr;
}

// The first entry of the key's package and question that is not before the key.
const QuestionIndex::Entry* QuestionIndex::FindFrom(const Key& key) const {
  const auto found = std::partition_point(entries_.begin(), entries_.end(),
                                          [&](const Entry& entry) { return entry.key < key; });
  const bool matches = found != entries_.end() && found->key.package == key.package &&
                       found->key.question_id == key.question_id;
  return matches ? &*found : nullptr;
}

}  // namespace vorq::engine
