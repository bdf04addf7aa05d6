#pragma once

namespace vorq::screens {

// Saves the screen, whatever is on it, as a BMP file on the USB drive that the user picks. The page
// or dialog that it interrupts goes on afterwards.
void CaptureScreen();

}  // namespace vorq::screens
