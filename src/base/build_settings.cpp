#include "base/build_settings.h"

namespace vorq::settings {
namespace {

// tools/pack_capsule.py finds the release in an image by the marker before it.
struct Stamp {
  char marker[16];
  Release release;
};
constexpr Stamp kStamp = {"$VORQ-RELEASE$", kCompiledRelease};

}  // namespace

constinit const std::string_view kVersionMajor = kStamp.release.major;
constinit const std::string_view kVersionMinor = kStamp.release.minor;
constinit const std::string_view kBuildDate = kStamp.release.date;

}  // namespace vorq::settings
