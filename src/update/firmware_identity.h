#pragma once

#include "base/build_settings.h"
#include "base/text.h"

namespace vorq::update {

struct FirmwareIdentity {
  String model;
  String version;
  String date;
};

inline FirmwareIdentity BuiltInIdentity() {
  return {Widen(settings::kBoardModel),
          Widen(settings::kVersionMajor) + Widen(settings::kVersionMinor),
          Widen(settings::kBuildDate)};
}

}  // namespace vorq::update
