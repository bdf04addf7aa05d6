// The user and administrator passwords, and the two gates that ask for them.
#pragma once

#include <optional>

#include "base/bytes.h"
#include "base/text.h"
#include "contracts/engine_setup_record.h"
#include "contracts/ui_provider.h"

namespace vorq::engine {
class VariableCache;
}  // namespace vorq::engine

namespace vorq::post {

class Post;

// The stored form of a password, in `width` bytes. An empty text gives zeros: no password.
Bytes EncodePasswordCopy(StringView text, size_t width);

// Nothing when the record is missing or has another size. It holds the stored passwords: wipe it
// with WipeRecord when done.
std::optional<EngineSetupRecord> ReadPasswordRecord(engine::VariableCache& cache);
void WipeRecord(std::optional<EngineSetupRecord>& record);

struct InstalledPasswords {
  bool user = false;
  bool administrator = false;
};
InstalledPasswords GetInstalledPasswords(engine::VariableCache& cache);

// Sets the access level for the rest of the boot, and publishes it as SystemAccess.
void SetSystemAccess(Post& post, AccessLevel level);

// A gate asks nothing once a level has been granted, and never returns after three wrong entries.
// The boot gate answers whether it asked; the hook form lets a fast boot skip it.
bool CheckBootPassword(Post& post);
bool CheckUserPasswordHook(Post& post);
void CheckSetupPassword(Post& post);

// The text prompt. Counts `tries` down, and gives AccessLevel::None when they are used up.
AccessLevel PromptForPassword(Post& post, uint8_t& tries);

}  // namespace vorq::post
