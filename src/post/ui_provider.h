// The board's own drawer of boxes and prompts, if it has one.
#pragma once

#include <vector>

#include "base/result.h"
#include "contracts/ui_provider.h"

namespace vorq::post {

class Post;

// The language list in the form that the provider reads.
struct SharedLanguages {
  std::vector<UiLanguage> table;
  uint64_t count = 0;
};

// Looks for the provider until it is found, and hands it the current state each time. After an
// error the caller draws the text version itself.
Result<UiProviderProtocol*> ShareEngineStateWithUiProvider(Post& post);

}  // namespace vorq::post
