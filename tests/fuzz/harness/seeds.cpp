#include <cstdlib>
#include <string>

#include "fuzz/fuzz.h"
#include "fuzz/harness/files.h"

[[gnu::weak]] std::vector<vorq::Bytes> vorq::fuzz::Seeds() { return {}; }

// libFuzzer takes seeds only as files, and calls this before it reads them.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  const char* corpus = std::getenv("VORQ_FUZZ_CORPUS");
  if (corpus == nullptr) return 0;
  size_t number = 0;
  for (const vorq::Bytes& seed : vorq::fuzz::Seeds()) {
    vorq::fuzz::WriteFile(std::string(corpus) + "/seed" + std::to_string(++number), seed);
  }
  return 0;
}
