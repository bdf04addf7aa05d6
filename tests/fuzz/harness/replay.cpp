// Runs a fuzz entry as an ordinary test: its seeds, then the same damaged copies of them each time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <random>
#include <set>

#include "fuzz/fuzz.h"
#include "fuzz/harness/files.h"

// As under libFuzzer, an input that makes an entry ask for more than this at once fails it.
extern "C" const char* __asan_default_options() {
  return "max_allocation_size_mb=256:allocator_may_return_null=0";
}

namespace vorq::fuzz {
namespace {

constexpr size_t kMostRuns = 500;
constexpr size_t kMostBytes = 2 * kMiB;
constexpr size_t kMostChanges = 4;
constexpr size_t kLongestRun = 16;
constexpr size_t kHeaderSize = 64;
constexpr uint8_t kEdgeBytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};

enum class Change { RandomByte, Step, EdgeNumber, Erase, Repeat, Truncate, Count };

std::vector<Bytes> AllSeeds() {
  const std::string_view program = program_invocation_short_name;
  const auto folder = std::filesystem::path("tests/fuzz") / program.substr(0, program.rfind('_'));
  std::error_code absent;
  const std::set<std::filesystem::path> files(std::filesystem::directory_iterator(folder, absent),
                                              {});
  std::vector<Bytes> seeds = Seeds();
  for (const auto& file : files) seeds.push_back(ReadFile(file));
  return seeds;
}

void Damage(Bytes& input, std::mt19937& random) {
  if (input.empty()) return input.push_back(random());
  // Sizes and counts tend to stand at the front.
  const size_t reach = random() % 2 == 0 ? std::min(input.size(), kHeaderSize) : input.size();
  const auto at = input.begin() + static_cast<ptrdiff_t>(random() % reach);
  const auto upto = [&](size_t most) {
    return at + std::min(input.end() - at, static_cast<ptrdiff_t>(1 + random() % most));
  };
  switch (static_cast<Change>(random() % static_cast<size_t>(Change::Count))) {
    case Change::RandomByte: *at = random(); break;
    case Change::Step: *at += random() % 2 == 0 ? 1 : -1; break;
    case Change::EdgeNumber: {
      const uint8_t edge = kEdgeBytes[random() % std::size(kEdgeBytes)];
      std::fill(at, upto(sizeof(uint32_t)), edge);
      break;
    }
    case Change::Erase: input.erase(at, upto(kLongestRun)); break;
    case Change::Repeat: {
      const Bytes run(at, upto(kLongestRun));
      input.insert(at, run.begin(), run.end());
      break;
    }
    default: input.erase(at, input.end());
  }
}

// The input lies beside the program while it runs, so a crash leaves it there.
void RunInput(const Bytes& input) {
  const std::string kept = std::string(program_invocation_name) + ".input";
  WriteFile(kept, input);
  // With no spare capacity, the sanitizer sees a read past the end.
  const Bytes exact(input.begin(), input.end());
  LLVMFuzzerTestOneInput(exact.data(), exact.size());
  if (!testing::Test::HasFailure()) std::filesystem::remove(kept);
}

TEST(Fuzz, SurvivesItsSeedsAndDamagedCopiesOfThem) {
  const std::vector<Bytes> seeds = AllSeeds();
  ASSERT_FALSE(seeds.empty()) << "a fuzz entry needs seeds";
  RunInput({});
  for (size_t i = 0; i < seeds.size() && !HasFailure(); ++i) RunInput(seeds[i]);

  std::mt19937 random;
  for (size_t run = 0, bytes = 0; run < kMostRuns && bytes < kMostBytes && !HasFailure(); ++run) {
    Bytes input = seeds[run % seeds.size()];
    for (size_t left = 1 + random() % kMostChanges; left > 0; --left) Damage(input, random);
    bytes += input.size();
    RunInput(input);
  }
}

}  // namespace
}  // namespace vorq::fuzz
