// The choices that the forms cannot know in advance: boot options, drivers, legacy devices and
// languages. Each function rewrites a copy of the question, made for one row of its list.
#pragma once

#include <vector>

#include "base/text.h"
#include "engine/forms/records.h"

namespace vorq::post {

class Post;

// The strings last made for the options' names, so that redrawing a page adds no new ones.
struct OptionNameStrings {
  struct Ids {
    EFI_HII_HANDLE package = nullptr;
    std::vector<uint16_t> by_position;
  };

  struct Shared {
    EFI_HII_HANDLE package;
    String text;
    StringId id;
  };

  Ids boot;
  Ids drivers;
  std::vector<Shared> shared;
};

// One choice for each option or device, of which `default_index` is the default, and "Disabled".
void FillBootOrderOptions(Post& post, engine::ControlRecord& control, size_t default_index);
void FillDriverOrderOptions(Post& post, engine::ControlRecord& control, size_t default_index);
// Also points the question at the selected option's group within LegacyDevOrder.
void FillLegacyGroupOptions(Post& post, engine::ControlRecord& control, size_t default_index);

// Moves the question into the driver's own string package, where the languages' names are.
void FillLanguageOptions(Post& post, engine::ControlRecord& control);

}  // namespace vorq::post
