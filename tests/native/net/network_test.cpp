// The bring-up and the download, over the firmware's drivers.
#include "update/net/network.h"

#include <gmock/gmock.h>

#include "fake/clock.h"
#include "fake/disk.h"
#include "fake/events.h"
#include "fake/faults.h"
#include "fake/handles.h"
#include "support/update_server.h"
#include "uefi/pool.h"
#include "uefi/variable.h"

namespace vorq::net {
namespace {

using Card = fake::NetworkCard;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr Ipv4Address kResolver = {192, 0, 2, 53};
constexpr Ipv4Address kServer = {192, 0, 2, 80};
constexpr FixedIpLink kFixed = {{10, 0, 0, 9}, {255, 0, 0, 0}, {10, 0, 0, 2}, {10, 0, 0, 53}};
constexpr PppoeLink kLogin = {u"user", u"pass"};

class NetworkTest : public testing::Test {
 protected:
  NetworkTest() {
    server_.files[test::kIndexPath] = ToVector(ElementBytes(std::string(test::kNewerIndex)));
    server_.files["/pub/X.zip"] = test::ZipOf("X.CAP", image_);
  }

  // The seconds that it takes to fail, which must leave nothing behind.
  int SecondsToFail(const std::function<EFI_STATUS()>& attempt) {
    const fake::Microseconds start = firmware_.clock().now();
    EXPECT_TRUE(Failed(attempt()));
    EXPECT_FALSE(network_.IsConnected());
    EXPECT_EQ(card_.children(), 0U);
    EXPECT_EQ(firmware_.events().open_events(), idle_events_);
    return (firmware_.clock().now() - start + fake::kSecond / 2) / fake::kSecond;
  }
  int SecondsToFail(const ConnectionType& type) {
    return SecondsToFail([&] { return network_.ConnectNetwork(type); });
  }
  EFI_STATUS Update(const ConnectionType& type) {
    TRY(network_.ConnectNetwork(type));
    const IdxRecord record = TRY(network_.FindNewerImage()).value();
    EXPECT_TRUE(SameBytes(TRY(network_.DownloadImage(record, {})), image_));
    return EFI_SUCCESS;
  }
  std::vector<Ipv4Address> DnsServersAsked() const {
    std::vector<Ipv4Address> servers;
    for (const auto& config : card_.udp_configs) servers.push_back(config.RemoteAddress);
    return servers;
  }

  fake::Firmware firmware_;
  Card card_;
  const size_t idle_events_ = firmware_.events().open_events();
  test::UpdateServer server_{card_};
  test::ScriptedConcentrator concentrator_{card_};
  test::ScriptedConcentrator::Script& peer_ = concentrator_.script;
  std::string& last_frame_ = concentrator_.last_frame;
  const Bytes image_ = test::SampleImage(20 * kKiB);
  Network network_{test::kTestServers};
};

TEST_F(NetworkTest, DhcpLeadsToTheImageAndItsCopy) {
  const fake::Disk& stick = firmware_.AddDisk(fake::Bus::Usb);
  ASSERT_EQ(network_.ConnectNetwork(DhcpLink{}), EFI_SUCCESS);
  EXPECT_THAT(card_.dhcp_option, ElementsAre(55, 3, 1, 3, 6));
  EXPECT_THAT(DnsServersAsked(), ElementsAre(kResolver));
  EXPECT_THAT(card_.gateways, ElementsAre(card_.lease.RouterAddress, card_.lease.RouterAddress));
  EXPECT_THAT(card_.tcp_access_point,
              testing::FieldsAre(false, card_.lease.ClientAddress, card_.lease.SubnetMask, 0,
                                 kServer, 80, true));
  EXPECT_EQ(card_.tcp_option.ReceiveBufferSize, 4 * kMiB);
  EXPECT_TRUE(card_.tcp_option.EnableWindowScaling);

  std::vector<uint64_t> received;
  const auto note = [&] { received.push_back(network_.GetProgress().received); };
  const Result<ByteView> image = network_.DownloadImage(**network_.FindNewerImage(), note);
  ASSERT_TRUE(image);
  // The copy waits until the image has been checked.
  EXPECT_FALSE(stick.Content(u"X.CAP"));
  network_.CopyImageToUsb(*image);
  EXPECT_THAT(server_.requests,
              ElementsAre("GET /firmware/index/main/K220M-MARLIN.idx HTTP/1.1\r\nAccept: */*\r\n"
                          "Accept-Encoding: identity\r\nHost: update.test\r\n"
                          "Connection: Keep-Alive\r\n\r\n",
                          testing::StartsWith("GET /pub/X.zip HTTP/1.1\r\n")));
  EXPECT_TRUE(stick.Content(u"X.CAP") == image_);
  EXPECT_EQ(received.back(), server_.files["/pub/X.zip"].size());
  EXPECT_EQ(network_.GetProgress().total, 0U);
}

TEST_F(NetworkTest, TheFlagChoosesTheOtherServerAndAnEqualVersionIsNoUpdate) {
  uefi::WriteVariable({u"FTMActiveFlag", "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid},
                      uefi::kStored, Bytes{0});
  server_.files["/firmware/index/alt/K220M-MARLIN.idx"] =
      ToVector(ElementBytes(std::string("<version> 1000\n<release-date> 1/2/2020\n<path> /X.zip")));
  ASSERT_EQ(network_.ConnectNetwork(kFixed), EFI_SUCCESS);
  EXPECT_EQ(network_.FindNewerImage()->has_value(), false);
  EXPECT_THAT(server_.requests[0], HasSubstr("Host: download.test\r\n"));
  EXPECT_TRUE(network_.IsConnected());
}

TEST_F(NetworkTest, PppoePublishesItsSessionUntilItEnds) {
  for (int session = 0; session < 2; ++session) {
    ASSERT_EQ(Update(kLogin), EFI_SUCCESS);
    const auto& data = *firmware_.handles().Find<VorqPppoeData>(firmware_.image_handle());
    EXPECT_EQ(ToVector(BytesOf(data)),
              test::FromHex("01 020000000001 0200000000AC 00 6488 11 00 0007 2100"));
    EXPECT_EQ(DnsServersAsked().back(), (Ipv4Address{10, 0, 0, 53}));
    EXPECT_EQ(card_.tcp_access_point.StationAddress, (Ipv4Address{10, 0, 0, 2}));
    EXPECT_EQ(card_.tcp_access_point.SubnetMask, (Ipv4Address{255, 255, 255, 255}));
    network_.Disconnect();
    EXPECT_EQ(data.Connected, 0);
    EXPECT_EQ(last_frame_, "A700070000");
  }
  EXPECT_THAT(card_.gateways, testing::IsEmpty());
}

// A silent peer ends a phase when our tenth request has gone unanswered for three seconds.
TEST_F(NetworkTest, NoPppPeerCanKeepItWaiting) {
  using test::SessionFrame;
  const std::tuple<const char*, std::vector<Bytes>, int> cases[] = {
      {"09", {}, 8},
      {"19", {}, 8},
      {"C02101", {}, 30},
      {"C02101", {SessionFrame("C021 0300 0004")}, 45},  // An endless negotiation.
      {"C02101", {SessionFrame("C021 0101 0009 0305 C22305"), SessionFrame("C021 0201 0004")}, 30},
      {"C02301", {SessionFrame("C023 0302 0005 00")}, 0},
      {"C02301", {SessionFrame("C021 0701 0004"), SessionFrame("C021 0601 0004")}, 1},
      {"80210104", {}, 30},
  };
  for (const auto& [key, answers, seconds] : cases) {
    peer_ = test::ScriptedConcentrator::PapPeer();
    peer_[key] = answers;
    card_.delayed_frames.clear();
    card_.incoming_frames.clear();
    EXPECT_EQ(SecondsToFail(kLogin), seconds) << key;
    EXPECT_EQ(last_frame_.starts_with("A7"), std::string_view(key).size() > 2) << key;
  }
  EXPECT_EQ(SecondsToFail(PppoeLink{u"user", String(256, u'p')}), 0);
}

// A concentrator makes a new session for each PADR that it hears, and answers 0.7 s later: the
// round trip of a line with 350 ms each way.
TEST_F(NetworkTest, OnASlowLineEachRequestOfDiscoveryWaitsForItsAnswer) {
  concentrator_.delay = 700 * fake::kMillisecond;
  std::map<uint8_t, int> sent;
  const std::function<void(ByteView)> answer = card_.on_frame;
  card_.on_frame = [&](ByteView frame) {
    ++sent[frame[15]];
    answer(frame);
  };
  EXPECT_EQ(Update(kLogin), EFI_SUCCESS);
  EXPECT_EQ(sent[0x09], 1);
  EXPECT_EQ(sent[0x19], 1);
  card_.on_frame = answer;
}

// Its daemon starts after the session has, and misses our first request.
TEST_F(NetworkTest, APppDaemonThatStartsLateHearsUsAllTheSame) {
  const std::function<void(ByteView)> answer = card_.on_frame;
  bool daemon_up = false;
  card_.on_frame = [&](ByteView frame) {
    if (frame[15] != 0 || std::exchange(daemon_up, true)) answer(frame);
  };
  for (const bool refuses : {false, true}) {
    daemon_up = false;
    peer_ = test::ScriptedConcentrator::PapPeer();
    // Our requests are numbered one further on.
    peer_["80210105"] = peer_["80210104"];
    peer_["80210104"] = peer_["80210103"];
    if (refuses) peer_["C02301"] = {test::SessionFrame("C023 0302 0005 00")};
    const fake::Microseconds start = firmware_.clock().now();
    EXPECT_EQ(network_.ConnectNetwork(kLogin), refuses ? kLoginRefused : EFI_SUCCESS);
    // The second request goes out a restart period after the first.
    const fake::Microseconds taken = firmware_.clock().now() - start;
    EXPECT_THAT(taken, testing::AllOf(testing::Ge(fake::kSecond * 5 / 2),
                                      testing::Le(fake::kSecond * 7 / 2)));
  }
  EXPECT_THAT(firmware_.log().trace, HasSubstr("PAP_FAIL\n"));
  EXPECT_THAT(firmware_.log().trace, testing::Not(HasSubstr("LCP_FAIL")));
}

TEST_F(NetworkTest, ALoginThatPapCannotCarryIsRefusedBeforeAnythingIsSent) {
  const String too_long(256, u'p');
  for (const PppoeLink& login :
       {PppoeLink{u"user", too_long}, PppoeLink{u"имя", u"pass"}, PppoeLink{u"user", u"p\u20ACss"},
        PppoeLink{StringView(u"us\0er", 5), u"pass"}}) {
    last_frame_.clear();
    EXPECT_EQ(network_.ConnectNetwork(login), EFI_INVALID_PARAMETER) << Narrow(login.account);
    EXPECT_EQ(last_frame_, "");
  }
  EXPECT_EQ(network_.ConnectNetwork(PppoeLink{u"\u00E9l\u00E8ve", u"pass"}), EFI_SUCCESS);
}

TEST_F(NetworkTest, DhcpFailsWithoutALeaseUnlessASecondCardGetsOne) {
  card_.dhcp_server = Card::DhcpServer::Silent;
  EXPECT_EQ(SecondsToFail(DhcpLink{}), 11);
  card_.dhcp_server = Card::DhcpServer::Refuses;
  EXPECT_EQ(SecondsToFail(DhcpLink{}), 0);

  Card second;
  const test::UpdateServer behind_second(second);
  EXPECT_EQ(network_.ConnectNetwork(DhcpLink{}), EFI_SUCCESS);
  EXPECT_EQ(second.tcp_access_point.RemoteAddress, kServer);
  const Card third;
  EXPECT_NE(network_.ConnectNetwork(DhcpLink{}), EFI_SUCCESS);
}

TEST_F(NetworkTest, DnsIsAskedThreeTimesAndOnlyWhenItIsSilent) {
  card_.on_datagram = [](ByteView query) { return test::DnsResponse(query, 0, ""); };
  EXPECT_EQ(SecondsToFail(kFixed), 0);
  card_.on_datagram = nullptr;
  EXPECT_EQ(SecondsToFail(kFixed), 30);
  EXPECT_THAT(DnsServersAsked(),
              ElementsAre(kFixed.primary_dns, kFixed.primary_dns, kResolver, kResolver));
}

// After a good try, an answer that names no address must not send the next one to the old server.
TEST_F(NetworkTest, ANameThatNoLongerResolvesFailsEveryLaterTry) {
  const auto answer = [](uint16_t flags, uint8_t count, std::string_view records) {
    return [=](ByteView query) -> std::optional<Bytes> {
      Bytes response = test::DnsResponse(query, count, records);
      response[2] = static_cast<uint8_t>(flags >> 8);
      response[3] = static_cast<uint8_t>(flags);
      return response;
    };
  };
  const std::pair<const char*, std::function<std::optional<Bytes>(ByteView)>> answers[] = {
      {"no such name", answer(0x8183, 0, "")},
      {"server failure", answer(0x8182, 0, "")},
      {"only AAAA",
       answer(0x8180, 1, "C00C 001C 0001 00000005 0010 20010DB8000000000000000000000080")},
      {"a CNAME whose target is left out",
       answer(0x8180, 1, "C00C 0005 0001 00000005 0006 03777777C00C")},
      {"truncated, no records", answer(0x8380, 0, "")},
      {"an answer to another query",
       [](ByteView query) -> std::optional<Bytes> {
         Bytes response = test::DnsResponse(query);
         response[1] ^= 1;
         return response;
       }},
      {"silence", nullptr},
  };
  const ConnectionType links[] = {DhcpLink{}, kFixed, kLogin};
  const auto good = card_.on_datagram;
  for (const uint8_t update_server : {1, 0}) {
    uefi::WriteVariable({u"FTMActiveFlag", "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid},
                        uefi::kStored, Bytes{update_server});
    for (const ConnectionType& link : links) {
      for (const auto& [why, useless] : answers) {
        card_.on_datagram = good;
        card_.incoming_frames.clear();
        ASSERT_EQ(network_.ConnectNetwork(link), EFI_SUCCESS) << why;
        const size_t connections = card_.connections;
        card_.on_datagram = useless;
        card_.incoming_frames.clear();
        SecondsToFail(link);
        EXPECT_EQ(card_.connections, connections) << why << " " << link.index();
      }
    }
  }
}

TEST_F(NetworkTest, AnEmptySettingFailsOnlyWhereItIsNeeded) {
  EXPECT_TRUE(Failed(Network({"", "", "192.0.2.53"}).ConnectNetwork(kFixed)));
  EXPECT_TRUE(Failed(Network({"update.test", "", ""}).ConnectNetwork(DhcpLink{})));
  EXPECT_EQ(Network({"update.test", "", ""}).ConnectNetwork(kFixed), EFI_SUCCESS);
}

TEST_F(NetworkTest, ABadServerCostsTheConnectionButAnArchiveThatCameWholeDoesNot) {
  server_.files["/pub/X.zip"][14] ^= 1;
  ASSERT_EQ(network_.ConnectNetwork(DhcpLink{}), EFI_SUCCESS);
  EXPECT_EQ(network_.DownloadImage(**network_.FindNewerImage(), {}).Status(), EFI_CRC_ERROR);
  EXPECT_TRUE(network_.IsConnected());
  network_.Disconnect();

  const auto update = [this] { return Update(DhcpLink{}); };
  server_.files[test::kIndexPath] = {};
  EXPECT_EQ(SecondsToFail(update), 0);
  card_.on_request = [](auto&) { return "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nshort"; };
  EXPECT_EQ(SecondsToFail(update), 30);
  card_.server_closes = true;
  EXPECT_EQ(SecondsToFail(update), 0);
  card_.on_request = nullptr;
  EXPECT_EQ(SecondsToFail(update), 30);
}

TEST_F(NetworkTest, ARequestThatFindsTheConnectionClosedIsSentOnceMoreOverANewOne) {
  card_.server_closes = true;
  ASSERT_EQ(Update(DhcpLink{}), EFI_SUCCESS);
  EXPECT_EQ(card_.connections, 2U);
  EXPECT_EQ(server_.requests.size(), 2U);

  // A peer that closes each new connection unanswered costs one more try, no more.
  const auto update = [this] { return Update(DhcpLink{}); };
  card_.on_request = [this](const std::string& request) {
    server_.requests.push_back(request);
    return std::string();
  };
  server_.requests.clear();
  EXPECT_EQ(SecondsToFail(update), 0);
  EXPECT_EQ(server_.requests.size(), 2U);
}

TEST_F(NetworkTest, ATcpDriverWithoutWindowScalingGetsTheSmallWindow) {
  card_.tcp_refuses_window_scaling = true;
  ASSERT_EQ(Update(DhcpLink{}), EFI_SUCCESS);
  EXPECT_EQ(card_.tcp_option.ReceiveBufferSize, 0xFFFFU);
  EXPECT_FALSE(card_.tcp_option.EnableWindowScaling);
  EXPECT_THAT(firmware_.log().trace, HasSubstr("TCP window scaling refused = EFI_UNSUPPORTED"));
}

TEST_F(NetworkTest, ATransferThatStaysSlowerThanAKibibyteASecondForAMinuteEnds) {
  server_.files["/pub/X.zip"] = test::ZipOf("X.CAP", test::SampleImage(300 * kKiB));
  ASSERT_EQ(network_.ConnectNetwork(DhcpLink{}), EFI_SUCCESS);
  const IdxRecord record = network_.FindNewerImage()->value();
  const fake::Microseconds start = firmware_.clock().now();
  card_.segment_size = 1200;
  card_.segment_gap = fake::kSecond;
  ASSERT_TRUE(network_.DownloadImage(record, {}));
  EXPECT_GT(firmware_.clock().now() - start, 60 * fake::kSecond);

  // A byte every twenty seconds never leaves a receive silent for thirty.
  card_.segment_size = 1;
  card_.segment_gap = 20 * fake::kSecond;
  EXPECT_EQ(SecondsToFail([this] { return Update(DhcpLink{}); }), 60);
  EXPECT_THAT(firmware_.log().trace, HasSubstr("ReceiveFile fin, Status = EFI_TIMEOUT"));
}

TEST_F(NetworkTest, EveryGiveUpStopsTheDhcpClientSoTheNextTryTakesAFreshLease) {
  const std::function<void(test::UpdateServer&)> faults[] = {
      [](test::UpdateServer& server) { server.files.erase("/pub/X.zip"); },
      [](test::UpdateServer& server) { server.files.erase(test::kIndexPath); },
      [this](auto&) { card_.on_datagram = nullptr; },
  };
  for (const auto& fault : faults) {
    test::UpdateServer server(card_);
    server.files = server_.files;
    fault(server);
    SecondsToFail([this] { return Update(DhcpLink{}); });
    EXPECT_EQ(card_.lease.State, Dhcp4Stopped);
  }
  EXPECT_EQ(card_.dhcp_starts, 3U);
}

TEST_F(NetworkTest, AFailingFirmwareServiceLeavesNothingOpen) {
  for (const char* service : {"CreateChild", "OpenProtocol"}) {
    for (int call = 1; call <= 4; ++call) {
      firmware_.faults().Fail(service, EFI_OUT_OF_RESOURCES, call);
      card_.delayed_frames.clear();
      card_.incoming_frames.clear();
      SecondsToFail(kLogin);
    }
  }
}

TEST_F(NetworkTest, AnotherDriverCanGoTheWholeWayThroughTheInterfaces) {
  network_.InstallNetworkInterfaces();
  network_.InstallNetworkInterfaces();
  fake::Handles& handles = firmware_.handles();
  auto* cable = handles.Find<VorqCableProtocol>();
  auto* pppoe = handles.Find<VorqPppoeProtocol>();
  auto* dns = handles.Find<VorqDnsProtocol>(pppoe->ControllerHandle);
  auto* http = handles.Find<VorqHttpProtocol>(pppoe->ControllerHandle);
  auto* download = handles.Find<VorqDownloadProtocol>(pppoe->ControllerHandle);
  ASSERT_EQ(handles.With(VorqHttpProtocol::kGuid).size(), 1U);

  size_t count = 0;
  uefi::PoolPtr<EFI_HANDLE> card;
  ASSERT_EQ(cable->DeviceHandle(cable, &count, uefi::OutPtr(card)), EFI_SUCCESS);
  PppoeConfig login = {"user", "pass"};
  PppoeService* service = nullptr;
  Ipv4Address local, primary_dns;
  ASSERT_EQ(pppoe->PPPOEInit(pppoe, *card, &service, &login), EFI_SUCCESS);
  EXPECT_EQ(pppoe->Session(pppoe, service, &local, &primary_dns), EFI_NOT_READY);
  // A discovery that failed, here after the card failed a receive, leaves the next one to
  // receive again, with a Host-Uniq of its own.
  peer_.erase("09");
  card_.frame_receive_error = EFI_DEVICE_ERROR;
  EXPECT_EQ(pppoe->Discovery(pppoe, service), EFI_UNSUPPORTED);
  peer_["09"] = {test::DiscoveryFrame(0x07, "0102 0002 4143 0101 0000 0103 0004 02000000")};
  peer_["19"] = {test::DiscoveryFrame(0x65, "0101 0000 0103 0004 02000000", 7)};
  EXPECT_EQ(pppoe->Discovery(pppoe, service), EFI_SUCCESS);
  EXPECT_EQ(pppoe->Session(pppoe, service, &local, &primary_dns), EFI_SUCCESS);
  EXPECT_EQ(local, (Ipv4Address{10, 0, 0, 2}));
  EXPECT_EQ(pppoe->Stop(pppoe, service), EFI_SUCCESS);
  EXPECT_EQ(pppoe->Stop(pppoe, service), EFI_SUCCESS);

  CableIpConfig ip = {};
  ASSERT_EQ(cable->Start(cable, *card, &ip), EFI_SUCCESS);
  const uefi::PoolPtr<EFI_IP4_ROUTE_TABLE> routes(ip.RouteTable);
  DnsContext* resolver = nullptr;
  ASSERT_EQ(dns->DNSInit(dns, &resolver, &ip.SubnetMask), EFI_SUCCESS);
  EXPECT_EQ(dns->DNSConnect(dns, *card, &ip, resolver), EFI_SUCCESS);
  EXPECT_EQ(dns->GetIdxIPbyName(dns, resolver), EFI_SUCCESS);
  HttpContext*& context = download->HttpContext;
  ASSERT_EQ(http->HTTPInit(http, &context, &ip.ClientAddress, &ip.SubnetMask), EFI_SUCCESS);
  EXPECT_EQ(http->HTTPConnect(http, *card, &ip, context), EFI_SUCCESS);
  EXPECT_EQ(http->GetIdx(http, context, "host", "/absent"), kHttpFailure);
  const void* image = nullptr;
  uint64_t size = 0;
  EXPECT_EQ(download->Download_File(download, "host", "/pub/X.zip", true, false, &image, &size),
            EFI_SUCCESS);
  EXPECT_TRUE(SameBytes(ViewOf(image, size), image_));
  EXPECT_EQ(StringView(download->BackupFileName), u"X.CAP");
  EXPECT_EQ(http->HTTPDisconnect(http, context), EFI_SUCCESS);
  // An answer that names no address leaves none to connect to.
  card_.on_datagram = [](ByteView query) { return test::DnsResponse(query, 0, ""); };
  EXPECT_EQ(dns->GetIPbyName(dns, resolver, "update.test"), kDnsAnswerUnusable);
  ASSERT_EQ(http->HTTPInit(http, &context, &ip.ClientAddress, &ip.SubnetMask), EFI_SUCCESS);
  EXPECT_EQ(http->HTTPConnect(http, *card, &ip, context), EFI_NO_MAPPING);
  EXPECT_EQ(cable->Stop(cable), EFI_SUCCESS);
  EXPECT_EQ(card_.lease.State, Dhcp4Stopped);
}

}  // namespace
}  // namespace vorq::net
