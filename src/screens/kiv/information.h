// The lines of Kiv Mode that say what the machine is made of.
#pragma once

#include "screens/model/node.h"
#include "uefi/hardware.h"

namespace vorq::engine {
class VariableCache;
}  // namespace vorq::engine

namespace vorq::screens {

// Asks the board once; the labels before the values follow the language.
void FillKivInformation(engine::VariableCache& cache, PageItemNode& page, uefi::Hardware& hardware);

}  // namespace vorq::screens
