#include "update/internet/internet_update.h"

#include "pictures/ids.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/session/screens.h"
#include "screens/session/session.h"
#include "strings/boot.h"
#include "strings/net.h"
#include "strings/update.h"
#include "update/flash_flow.h"
#include "update/internet/download_progress.h"
#include "update/internet/network_stack.h"
#include "update/internet/panels.h"
#include "update/kiv_flash_page.h"

namespace vorq::update {
namespace {

using net::Network;

void BackToKivFlash(KivFlashPage& page) {
  page.Show();
  ClosePanel(page.session());
}

// An action that leads back to the page.
PanelAction BackTo(KivFlashPage& page) {
  return [&page] { BackToKivFlash(page); };
}

void OnStorageMethodSelected(KivFlashPage& page) {
  page.Show(BrowserPart::DriveList);
  ClosePanel(page.session());
}

// The network has dropped its link by now.
void ReportNetworkFailure(KivFlashPage& page, StringId title, StringId text) {
  page.SetInternetOnline(false);
  ShowMessagePanel(page.session(), pictures::kGlobeFailed, title, text, BackTo(page));
}

void ReportFileNotFound(KivFlashPage& page) {
  ReportNetworkFailure(page, strings::kServerFileNotFound, strings::kServerConnectionFailed);
}

Result<ByteView> DownloadWithProgress(Network& network, const net::IdxRecord& record) {
  DownloadProgressBox box;
  return network.DownloadImage(record, [&network, &box] {
    const net::DownloadProgress progress = network.GetProgress();
    box.Update(progress.received, progress.total);
  });
}

// The archive came whole, but holds no image that can be unpacked: the file is at fault, not the
// link, which stays up. The trace says what is wrong with it.
void ReportUnusableArchive(KivFlashPage& page) {
  BackToKivFlash(page);
  screens::ShowMessageBoxIds(page.session(), strings::kKivFlash, strings::kNotAProperBios);
}

// The user's copy is written only once the image has passed the checks of flashing, so that a
// refused one never takes the place of a file of the same name on a stick.
void DownloadAndFlash(KivFlashPage& page, Network& network, const net::IdxRecord& record) {
  const Result<ByteView> image = DownloadWithProgress(network, record);
  if (image.Status() == EFI_CRC_ERROR) return ReportUnusableArchive(page);
  if (!image) return ReportFileNotFound(page);
  BackToKivFlash(page);
  UpdateFirmware(page, *image, ImageSource::Download,
                 [&network, &image] { network.CopyImageToUsb(*image); });
}

void CheckForUpdate(KivFlashPage& page, Network& network) {
  const Result<std::optional<net::IdxRecord>> newer = network.FindNewerImage();
  if (!newer) return ReportFileNotFound(page);
  page.SetInternetOnline(true);
  if (const std::optional<net::IdxRecord>& record = *newer) {
    ShowLatestBiosPanel(
        page.session(), record->name,
        [&page, &network, record] { DownloadAndFlash(page, network, *record); }, BackTo(page));
  } else {
    ShowMessagePanel(page.session(), pictures::kGlobe, strings::kSmile, strings::kAlreadyUpToDate,
                     BackTo(page));
  }
}

void ConnectAndCheck(KivFlashPage& page, Network& network, const net::ConnectionType& type) {
  network.InstallNetworkInterfaces();
  const EFI_STATUS status = network.ConnectNetwork(type);
  if (Succeeded(status)) return CheckForUpdate(page, network);
  // A line that works needs no checking when it is the password that was refused.
  ReportNetworkFailure(
      page, strings::kConnectionFailed,
      status == net::kLoginRefused ? strings::kInvalidPassword : strings::kCheckNetworkConnection);
}

// What the connection panels fill in and connect with. The login lasts for the session, the fixed
// address for the boot.
struct Connection {
  KivFlashPage& page;
  Network& network;
  PppoeLogin& login;
  net::FixedIpLink& fixed_ip;
};

void ShowConnectionTypePanel(Connection connection);

void OnPppoeSelected(Connection connection) {
  KivFlashPage& page = connection.page;
  Network& network = connection.network;
  PppoeLogin& login = connection.login;
  const auto connect = [&page, &network, &login] {
    if (!net::IsSendableLogin(login.account) || !net::IsSendableLogin(login.password)) {
      return screens::ShowInvalidInputRange(page.session());
    }
    ConnectAndCheck(page, network, net::PppoeLink{login.account, login.password});
  };
  ShowPppoePanel(page.session(), login, connect,
                 [connection] { ShowConnectionTypePanel(connection); });
}

void OnFixedIpSelected(Connection connection) {
  KivFlashPage& page = connection.page;
  Network& network = connection.network;
  net::FixedIpLink& link = connection.fixed_ip;
  ShowFixedIpPanel(
      page.session(), link, [&page, &network, &link] { ConnectAndCheck(page, network, link); },
      [connection] { ShowConnectionTypePanel(connection); });
}

void ShowConnectionTypePanel(Connection connection) {
  KivFlashPage& page = connection.page;
  Network& network = connection.network;
  ShowChoicePanel(
      page.session(),
      {.title = strings::kNetworkConnection,
       .text = strings::kSelectConnectionType,
       .choices = {{strings::kDhcp,
                    [&page, &network] { ConnectAndCheck(page, network, net::DhcpLink{}); }},
                   {strings::kPppoe, [connection] { OnPppoeSelected(connection); }},
                   {strings::kFixedIp, [connection] { OnFixedIpSelected(connection); }}},
       .cancel = BackTo(page)});
}

}  // namespace

void ShowUpdateMethodPage(KivFlashPage& page) {
  ShowChoicePanel(page.session(),
                  {.title = strings::kUpdateMethodTitle,
                   .text = strings::kSelectUpdateMethod,
                   .choices = {{strings::kViaStorage, [&page] { OnStorageMethodSelected(page); }},
                               {strings::kViaInternet, [&page] { StartInternetUpdate(page); }}},
                   .cancel = BackTo(page),
                   .has_cancel_button = false});
}

void StartInternetUpdate(KivFlashPage& page) {
  if (!EnsureNetworkStackEnabled(page.session())) return;
  Network& network = page.network();
  if (network.IsConnected()) return CheckForUpdate(page, network);
  screens::Session& session = page.session();
  const Connection connection = {page, network, session.Part<PppoeLogin>(),
                                 session.screens().parts.Get<net::FixedIpLink>()};
  connection.login.Clear();
  ShowConnectionTypePanel(connection);
}

}  // namespace vorq::update
