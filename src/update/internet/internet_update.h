// Kiv Flash 3 over the internet, from the choice of the method to the downloaded image.
#pragma once

namespace vorq::update {

class KivFlashPage;

// Each shows a page and returns; every way out of these leads back to `page`.
// Asks whether to update from storage or over the internet.
void ShowUpdateMethodPage(KivFlashPage& page);
// Asks for the connection type, or checks for an update at once while a connection stands.
void StartInternetUpdate(KivFlashPage& page);

}  // namespace vorq::update
