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

Result<ByteView> DownloadWithProgress(Network& network, const net::IdxRecord& record) {
  DownloadProgressBox box;
  return network.DownloadImage(record, [&network, &box] {
    const net::DownloadProgress progress = network.GetProgress();
    box.Update(progress.received, progress.total);
  });
}

void DownloadAndFlash(Network& network, const net::IdxRecord& record) {
  const Result<ByteView> image = DownloadWithProgress(network, record);
  if (!image) return ReportFileNotFound();
  OnBackToKivFlash();
  UpdateFirmware(*image, ImageSource::Download);
}

void CheckForUpdate(Network& network) {
  const Result<std::optional<net::IdxRecord>> newer = network.FindNewerImage();
  if (!newer) return ReportFileNotFound();
  SetInternetOnline(true);
  if (const std::optional<net::IdxRecord>& record = *newer) {
    ShowLatestBiosPanel(
        record->name, [&network, record] { DownloadAndFlash(network, *record); }, OnBackToKivFlash);
  } else {
    ShowMessagePanel(pictures::kGlobe, strings::kSmile, strings::kAlreadyUpToDate,
                     OnBackToKivFlash);
  }
}

void ConnectAndCheck(Network& network, const net::ConnectionType& type) {
  network.InstallNetworkInterfaces();
  if (Succeeded(network.ConnectNetwork(type))) return CheckForUpdate(network);
  ReportNetworkFailure(strings::kConnectionFailed, strings::kCheckNetworkConnection);
}

// What the connection panels fill in and connect with. The login lasts for the session, the fixed
// address for the boot.
struct Connection {
  Network& network;
  PppoeLogin& login;
  net::FixedIpLink& fixed_ip;
};

void ShowConnectionTypePanel(Connection connection);

void OnPppoeSelected(Connection connection) {
  Network& network = connection.network;
  PppoeLogin& login = connection.login;
  const auto connect = [&network, &login] {
    if (!net::IsSendableLogin(login.account) || !net::IsSendableLogin(login.password)) {
      return screens::ShowInvalidInputRange();
    }
    ConnectAndCheck(network, net::PppoeLink{login.account, login.password});
  };
  ShowPppoePanel(login, connect, [connection] { ShowConnectionTypePanel(connection); });
}

void OnFixedIpSelected(Connection connection) {
  Network& network = connection.network;
  net::FixedIpLink& link = connection.fixed_ip;
  ShowFixedIpPanel(
      link, [&network, &link] { ConnectAndCheck(network, link); },
      [connection] { ShowConnectionTypePanel(connection); });
}

void ShowConnectionTypePanel(Connection connection) {
  Network& network = connection.network;
  ShowChoicePanel(
      {.title = strings::kNetworkConnection,
       .text = strings::kSelectConnectionType,
       .choices = {{strings::kDhcp, [&network] { ConnectAndCheck(network, net::DhcpLink{}); }},
                   {strings::kPppoe, [connection] { OnPppoeSelected(connection); }},
                   {strings::kFixedIp, [connection] { OnFixedIpSelected(connection); }}},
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
  Network& network = Network::Get();
  if (network.IsConnected()) return CheckForUpdate(network);
  screens::Session& session = screens::Session::Get();
  const Connection connection = {network, session.Part<PppoeLogin>(),
                                 session.screens().parts.Get<net::FixedIpLink>()};
  connection.login.Clear();
  ShowConnectionTypePanel(connection);
}

}  // namespace vorq::update
