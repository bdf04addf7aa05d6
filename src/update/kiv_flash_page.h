// Kiv Flash 3, the firmware updater: the way into it, and its page as the flashing steps see it.
#pragma once

#include "update/browser/browser_page.h"

namespace vorq::net {
class Network;
}  // namespace vorq::net

namespace vorq::update {

// Builds and shows the page and returns, unless it flashes a staged capsule. The status is that of
// clearing the EnterKivUpdate request. The internet update goes through `network`.
EFI_STATUS RunKivFlash(screens::Session& session, net::Network& network);

class KivFlashPage final : public BrowserPage {
 public:
  // Replaces the page of an earlier run. It lives until the session ends.
  static KivFlashPage& BuildKivFlashPage(screens::Session& session, net::Network& network);

  KivFlashPage(screens::Session& session, const storage::VolumeTable& volumes,
               net::Network& network, bool network_update_offered);

  bool OffersNetworkUpdate() const { return network_update_offered_; }
  // The updater's, which keeps its connection for the boot.
  net::Network& network() const { return network_; }
  void SetInternetOnline(bool online) const;

  // Until the result is gone, keys and clicks on the page do nothing.
  ScopedValue<bool> Occupy() { return {busy_, true}; }

  // These bring the page to the front.
  void ShowNewBiosInfo(const FirmwareIdentity& image);
  void ShowCanonicalName(const FirmwareIdentity& image);
  // The status line and the progress bar take the place of the help panel, or give it back.
  void ShowFlashingState(bool flashing);

  void SetProgress(uint32_t done, uint32_t total) const;

 private:
  void OnFileChosen(const String& path) override;
  void OnLeave() override;
  void ShowCurrentBiosInfo() const;

  const storage::VolumeTable& volumes_;
  net::Network& network_;
  const PreviousScreen previous_;
  const bool network_update_offered_;
  bool flashing_ = false;
};

}  // namespace vorq::update
