// Kiv Flash 3 over the internet, from the choice of the method to the downloaded image.
#pragma once

namespace vorq::update {

// Each shows a page and returns; every way out of these leads to the Kiv Flash page.
// Asks whether to update from storage or over the internet.
void ShowUpdateMethodPage();
// Asks for the connection type, or checks for an update at once while a connection stands.
void StartInternetUpdate();

}  // namespace vorq::update
