#include "update/internet/internet_update.h"

#include "pictures/ids.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/session/screens.h"
#include "screens/session/session.h"
#include "strings/net.h"
#include "update/flash_flow.h"
#include "update/internet/download_progress.h"
#include "update/internet/network_stack.h"
#include "update/internet/panels.h"
#include "update/kiv_flash.h"

namespace vorq::update {
namespace {

using net::Network;

void OnBackToKivFlash() {
  ShowKivFlashPage();
  ClosePanel();
}

void OnStorageMethodSelected() {
  ShowKivFlashDrives();
  ClosePanel();
}

// The network has dropped its link by now.
void ReportNetworkFailure(StringId title, StringId text) {
  SetInternetOnline(false);
  ShowMessagePanel(pictures::kGlobeFailed, title, text, OnBackToKivFlash);
}

void ReportFileNotFound() {
  ReportNetworkFailure(strings::kServerFileNotFound, strings::kServerConnectionFailed);
}

Result<ByteView> DownloadWithProgress(const net::IdxRecord& record) {
  DownloadProgressBox box;
  return Network::Get().DownloadImage(record, [&box] {
    const net::DownloadProgress progress = Network::Get().GetProgress();
    box.Update(progress.received, progress.total);
  });
}

void DownloadAndFlash(const net::IdxRecord& record) {
  const Result<ByteView> image = DownloadWithProgress(record);
  if (!image) return ReportFileNotFound();
  OnBackToKivFlash();
  UpdateFirmware(*image, ImageSource::Download);
}

void CheckForUpdate() {
  const Result<std::optional<net::IdxRecord>> newer = Network::Get().FindNewerImage();
  if (!newer) return ReportFileNotFound();
  SetInternetOnline(true);
  if (const std::optional<net::IdxRecord>& record = *newer) {
    ShowLatestBiosPanel(
        record->name, [record] { DownloadAndFlash(*record); }, OnBackToKivFlash);
  } else {
    ShowMessagePanel(pictures::kGlobe, strings::kSmile, strings::kAlreadyUpToDate,
                     OnBackToKivFlash);
  }
}

void ConnectAndCheck(const net::ConnectionType& type) {
  Network::Get().InstallNetworkInterfaces();
  if (Succeeded(Network::Get().ConnectNetwork(type))) return CheckForUpdate();
  ReportNetworkFailure(strings::kConnectionFailed, strings::kCheckNetworkConnection);
}

void ShowConnectionTypePanel();

void OnDhcpSelected() { ConnectAndCheck(net::DhcpLink{}); }

void OnPppoeSelected() {
  PppoeLogin& login = screens::SessionPart<PppoeLogin>();
  const auto connect = [&login] {
    if (!net::IsSendableLogin(login.account) || !net::IsSendableLogin(login.password)) {
      return screens::ShowInvalidInputRange();
    }
    ConnectAndCheck(net::PppoeLink{login.account, login.password});
  };
  ShowPppoePanel(login, connect, ShowConnectionTypePanel);
}

void OnFixedIpSelected() {
  net::FixedIpLink& link = screens::BootPart<net::FixedIpLink>();
  ShowFixedIpPanel(
      link, [&link] { ConnectAndCheck(link); }, ShowConnectionTypePanel);
}

void ShowConnectionTypePanel() {
  ShowChoicePanel({.title = strings::kNetworkConnection,
                   .text = strings::kSelectConnectionType,
                   .choices = {{strings::kDhcp, OnDhcpSelected},
                               {strings::kPppoe, OnPppoeSelected},
                               {strings::kFixedIp, OnFixedIpSelected}},
                   .cancel = OnBackToKivFlash});
}

}  // namespace

void ShowUpdateMethodPage() {
  ShowChoicePanel({.title = strings::kUpdateMethodTitle,
                   .text = strings::kSelectUpdateMethod,
                   .choices = {{strings::kViaStorage, OnStorageMethodSelected},
                               {strings::kViaInternet, StartInternetUpdate}},
                   .cancel = OnBackToKivFlash,
                   .has_cancel_button = false});
}

void StartInternetUpdate() {
  if (!EnsureNetworkStackEnabled()) return;
  if (Network::Get().IsConnected()) return CheckForUpdate();
  screens::SessionPart<PppoeLogin>().Clear();
  ShowConnectionTypePanel();
}

}  // namespace vorq::update
