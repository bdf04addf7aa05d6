#pragma once

#include "contracts/engine_setup_record.h"

namespace vorq::engine {
class VariableCache;
}  // namespace vorq::engine

namespace vorq::post {

class Post;

// LogoMode::Text when the setting cannot be read.
LogoMode ReadLogoMode(engine::VariableCache& cache);

// Switches to the monitor's preferred resolution, else to one of its proportions, else to
// 1024 x 768, and blacks the screen. A monitor with an EDID keeps its mode unless the logo mode
// asks for the native resolution.
void ApplyNativeResolutionMode(Post& post);

}  // namespace vorq::post
