// Hardware, by the processor's own instructions.
#pragma once

namespace vorq::uefi {

// Makes Hardware::Get() work for the rest of the image's life.
void StartProcessorHardware();

}  // namespace vorq::uefi
