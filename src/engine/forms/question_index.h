#pragma once

#include <span>

#include "engine/forms/records.h"

namespace vorq::engine {

// Finds questions by id, so that a condition costs the same however many forms there are.
class QuestionIndex {
 public:
  QuestionIndex() = default;
  explicit QuestionIndex(std::span<const PageRef> pages);

  // The first such question on the page, else on the first page of its package that has one.
  const ControlRecord* Find(uint16_t question_id, const PageRecord& page) const;

 private:
  struct Key {
    uintptr_t package;
    uint16_t question_id;
    PageNumber page;
    uint32_t position;

    auto operator<=>(const Key&) const = default;
  };
  struct Entry {
    Key key;
    ControlRef control;
  };

  const Entry* FindFrom(const Key& key) const;

  std::vector<Entry> entries_;  // In the order of their keys.
};

}  // namespace vorq::engine
