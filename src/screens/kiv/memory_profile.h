// The list of the memory's overclocking profiles. A choice goes to the board at once.
#pragma once

#include <vector>

#include "base/scope.h"
#include "screens/model/node.h"

namespace vorq::screens {

class Session;

class KivMemoryProfile : Pinned {
 public:
  KivMemoryProfile(Session& session, PageItemNode& page);

  // Asks the board which profile it has.
  void Update();

 private:
  void SelectMemoryProfile(size_t option);
  gui::Value GetName() const;
  size_t DisabledOption() const { return options_.size() - 1; }

  Session& session_;
  PageItemNode& page_;
  std::vector<StringId> options_;
  size_t current_ = 0;
};

}  // namespace vorq::screens
