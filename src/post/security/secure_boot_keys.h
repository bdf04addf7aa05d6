// What the setup pages say about each Secure Boot key variable.
#pragma once

#include <cstdint>

namespace vorq::engine {
class Engine;
}  // namespace vorq::engine

namespace vorq::post {

enum class SecureKeyState : uint8_t {
  Absent = 0,
  Present = 1,
  Default = 2,
  DefaultAndMore = 3,
  KnownCertificate = 4,
};

// Writes the states of dbx, dbt, dbr, db, KEK and PK to SecureVarPresent and publishes them. A
// malformed key variable leaves everything as it was. A hook member: it finds the engine itself.
void ComputeSecureBootKeyStates();

// Copies the states and the Secure Boot mode variables into the form browser's data.
void PublishSecureBootStates(engine::Engine& engine);

}  // namespace vorq::post
