#include "base/build_settings.h"

namespace vorq::settings {
namespace {

// tools/pack_capsule.py finds a value in an image by the marker before it.
template <typename Value>
struct Stamp {
  char marker[16];
  Value value;
};
constexpr Stamp<Release> kRelease = {"$VORQ-RELEASE$", kCompiledRelease};
constexpr Stamp<UpdateServers> kServers = {"$VORQ-SERVERS$", kCompiledServers};

}  // namespace

constinit const std::string_view kVersionMajor = kRelease.value.major;
constinit const std::string_view kVersionMinor = kRelease.value.minor;
constinit const std::string_view kBuildDate = kRelease.value.date;
constinit const UpdateServers& kUpdateServers = kServers.value;

}  // namespace vorq::settings
