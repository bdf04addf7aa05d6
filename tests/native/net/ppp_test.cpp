// PPPoE and PPP, frame by frame.
#include <gmock/gmock.h>

#include "base/byte_writer.h"
#include "fake/firmware.h"
#include "support/update_server.h"
#include "update/net/ppp/md5.h"
#include "update/net/ppp/pppoe_client.h"

namespace vorq::net {
namespace {

using test::DiscoveryFrame;
using test::FromHex;
using test::SessionFrame;
using test::ToHex;
using testing::HasSubstr;
using testing::Not;

constexpr uint8_t kPado = 0x07;
constexpr uint8_t kPads = 0x65;
constexpr char kAsksForPap[] = "0304C023";
constexpr char kAsksForChap[] = "0305C22305";

// A client whose magic numbers are AA000001, AA000002 and so on.
class Line : FramePort {
 public:
  explicit Line(const PppoeConfig& config = {"user", "pass"})
      : client(*this, fake::NetworkCard::kMacAddress, config, [this] { return ++magic; }) {}

  // What was sent since the last call, from the frames' byte `from` on, with "|" in between.
  std::string Sent(size_t from = 20, size_t count = std::dynamic_extent) {
    std::string sent;
    for (const Bytes& frame : std::exchange(sent_, {})) {
      sent += (sent.empty() ? "" : "|") + ToHex(ByteView(frame).subspan(from, count));
    }
    return sent;
  }
  // The protocol, code and identifier of each packet sent since.
  std::string Heads() { return Sent(20, 4); }
  std::string Answer(std::string_view packet) {
    client.OnFrame(SessionFrame(packet));
    return Sent();
  }

  void Discover() {
    client.StartDiscovery();
    client.OnFrame(DiscoveryFrame(kPado, test::kOfferTags));
    client.OnFrame(DiscoveryFrame(kPads, test::kConfirmTags, 7));
    Sent();
    client.ppp().Start();
  }
  // Gives what is sent when LCP opens.
  std::string OpenLcp(const std::string& options = "") {
    Discover();
    Answer("C021 0101 00" + ToHex(Bytes{static_cast<uint8_t>(4 + options.size() / 2)}) + options);
    return Answer("C021 0201 0004");
  }

  uint32_t magic = 0xAA000000;
  PppoeClient client;
  EtherType filter = EtherType::Discovery;

 private:
  void Send(WipedBytes frame) override { sent_.push_back(ToVector(frame)); }
  EFI_STATUS Listen(EtherType type) override {
    filter = type;
    return EFI_SUCCESS;
  }

  std::vector<Bytes> sent_;
};

std::string Hex(std::string text) {
  std::erase(text, ' ');
  return text;
}

class Ppp : public testing::Test {
 protected:
  fake::Firmware firmware_;
  Line line_;
};

// Keeps what each block held when it was given back.
template <typename T>
struct Witness : std::allocator<T> {
  using value_type = T;
  Witness() = default;
  template <typename U>
  explicit Witness(const Witness<U>& /*other*/) {}
  void deallocate(T* block, size_t count) {
    freed.emplace_back(block, block + count);
    std::allocator<T>::deallocate(block, count);
  }
  static inline std::vector<Bytes> freed;
};

TEST(WipedBytes, NoBlockThatHeldThePasswordIsFreedWithIt) {
  {
    BasicByteWriter<std::vector<uint8_t, WipingAllocator<uint8_t, Witness>>> request;
    for (int part = 0; part < 40; ++part) request.U8(4).Append(ElementBytes(std::string("pass")));
  }
  ASSERT_GT(Witness<uint8_t>::freed.size(), 2U);  // Those that it outgrew, and the last.
  for (const Bytes& block : Witness<uint8_t>::freed) {
    EXPECT_EQ(std::ranges::count(block, 0), std::ssize(block));
  }
}

TEST(Md5, GivesTheKnownDigestsAroundTheBlockSize) {
  const std::pair<std::string, const char*> cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {std::string(55, 'a'), "EF1772B6DFF9A122358552954AD0DF65"},
      {std::string(56, 'a'), "3B0C8AC703F828B04C6C197006D17218"},
      {std::string(64, 'a'), "014842D480B571495A4A0363793F7367"},
  };
  for (const auto& [text, digest] : cases) EXPECT_EQ(ToHex(Md5Compute(ElementBytes(text))), digest);
}

TEST_F(Ppp, DiscoveryEchoesTheCookieAndEndsWithAPadt) {
  line_.client.StartDiscovery();
  EXPECT_EQ(line_.Sent(0), Hex("FFFFFFFFFFFF 020000000001 8863 1109 0000 000C"
                               "0101 0000 0103 0004 01000000"));
  line_.client.OnFrame(
      DiscoveryFrame(kPado, std::string(test::kOfferTags) + "0101 0001 58 0104 0002 C00C"));
  EXPECT_EQ(line_.Sent(0), Hex("0200000000AC 020000000001 8863 1119 0000 0012"
                               "0101 0000 0103 0004 01000000 0104 0002 C00C"));
  line_.client.OnFrame(DiscoveryFrame(kPads, test::kConfirmTags, 7));
  EXPECT_EQ(line_.filter, EtherType::Session);
  line_.client.Terminate();
  line_.client.Terminate();
  EXPECT_EQ(line_.Sent(12), Hex("8863 11A7 0007 0000"));
}

TEST_F(Ppp, AnUnfitOfferIsDroppedAndDoesNotProlongDiscovery) {
  const std::string good = test::kOfferTags;
  const std::string offers[] = {
      "0101 0004 42494F53 0103 0004 01000000",            // No AC-Name.
      "0102 0000 0103 0004 01000000",                     // No service.
      "0102 0000 0101 0004 42494F53 0103 0004 00000001",  // Another Host-Uniq.
      good + "0203 0000",
      good + "0104 0002 00",
      good + "0000 0001 00",
      good + "01",
  };
  line_.client.StartDiscovery();
  for (const std::string& tags : offers) line_.client.OnFrame(DiscoveryFrame(kPado, tags));
  EXPECT_EQ(line_.client.state(), PppoeDiscoveryState::PadiSent);

  // The waits double: one second and a tick between two ticks, two seconds, then four.
  for (int tick = 0; tick < 15; ++tick) {
    EXPECT_FALSE(line_.client.FailCode());
    line_.client.OnTimer();
    line_.client.OnFrame(DiscoveryFrame(kPado, offers[2]));
  }
  EXPECT_EQ(line_.client.FailCode(), PppoeFailCode::Discovery);
  EXPECT_EQ(line_.Sent(28), "01000000|01000000|01000000");
}

// On a slow line each answer comes after its request has gone out again.
TEST_F(Ppp, AnAnswerToARequestThatWentOutAgainCounts) {
  const auto wait_for_resend = [this] {
    for (int tick = 0; tick < 3; ++tick) line_.client.OnTimer();
  };
  line_.client.StartDiscovery();
  wait_for_resend();
  line_.client.OnFrame(DiscoveryFrame(kPado, test::kOfferTags));
  wait_for_resend();
  line_.client.OnFrame(DiscoveryFrame(kPads, test::kConfirmTags, 7));
  EXPECT_EQ(line_.client.state(), PppoeDiscoveryState::Session);
  EXPECT_EQ(line_.Sent(28), "01000000|01000000|01000000|01000000");

  // An answer to the discovery before is not.
  line_.client.Terminate();
  line_.client.StartDiscovery();
  line_.client.OnFrame(DiscoveryFrame(kPado, test::kOfferTags));
  EXPECT_EQ(line_.client.state(), PppoeDiscoveryState::PadiSent);
}

// We ask for any service, whatever the concentrator calls its own.
TEST_F(Ppp, AConcentratorIsTakenWhateverServiceItOffers) {
  for (const std::string name : {"BIOS", "internet", ""}) {
    Line line;
    const std::string service =
        "0101" + ToHex(ByteWriter().BigEndianU16(name.size()).View()) + ToHex(ElementBytes(name));
    line.client.StartDiscovery();
    line.client.OnFrame(DiscoveryFrame(kPado, "0102 0002 4143" + service + "0103 0004 01000000"));
    EXPECT_EQ(line.Sent(20), Hex("0101 0000 0103 0004 01000000|0101 0000 0103 0004 01000000"));
    line.client.OnFrame(DiscoveryFrame(kPads, service + "0103 0004 01000000", 7));
    EXPECT_EQ(line.client.state(), PppoeDiscoveryState::Session) << name;
  }
}

TEST_F(Ppp, PapLeadsToTheAddressThatThePeerAssigns) {
  EXPECT_EQ(line_.OpenLcp(kAsksForPap), Hex("C023 0102 000E 04 75736572 04 70617373"));
  EXPECT_EQ(line_.Answer("C023 0202 0005 00"), "");
  EXPECT_EQ(line_.Answer("8021 0109 000A 0306 0A000001"),
            Hex("8021 0209 000A 0306 0A000001|"
                "8021 0103 0016 0306 0A000001 8106 00000000 8306 00000000"));
  EXPECT_EQ(line_.Answer("8021 0403 000A 8306 00000000"),
            Hex("8021 0104 0010 0306 0A000001 8106 00000000"));
  EXPECT_EQ(line_.Answer("8021 0304 0010 0306 0A000002 8106 0A000035"),
            Hex("8021 0105 0010 0306 0A000002 8106 0A000035"));
  line_.Answer("8021 010A 000A 0306 0A000001");
  line_.Answer("8021 0205 0004");

  const PppContext& ppp = line_.client.ppp();
  EXPECT_EQ(ppp.phase(), PppPhase::Open);
  EXPECT_EQ(ppp.ipcp().address(), (Ipv4Address{10, 0, 0, 2}));
  EXPECT_EQ(ppp.ipcp().primary_dns(), (Ipv4Address{10, 0, 0, 53}));
  EXPECT_THAT(firmware_.log().trace, HasSubstr("PPPOE_Send_Frame: c0 23 01 02 \n"));
  EXPECT_THAT(firmware_.log().trace, Not(testing::AnyOf(HasSubstr("pass"), HasSubstr("70 61"))));
}

TEST_F(Ppp, ChapAnswersEveryChallengeWhileLcpIsOpen) {
  EXPECT_EQ(line_.OpenLcp(kAsksForChap), "");
  const std::string digest = ToHex(Md5Compute(FromHex("2A 70617373 DEADBEEF")));
  const std::string response = Hex("C223 022A 0019 10" + digest + "75736572");
  EXPECT_EQ(line_.Answer("C223 012A 000B 04 DEADBEEF 4143"), response);
  EXPECT_EQ(line_.Answer("C223 012A 0009 05 DEADBEEF 0000"), "");
  line_.Answer("C223 032A 0004");
  line_.Answer("8021 0101 0004");
  line_.Answer("8021 0202 0004");
  EXPECT_EQ(line_.Answer("C223 012A 0009 04 DEADBEEF"), response);
  line_.Answer("C223 032A 0004");
  EXPECT_EQ(line_.client.ppp().ipcp().state(), PppState::Opened);
  EXPECT_THAT(firmware_.log().trace, Not(HasSubstr("de ad")));

  line_.Answer("C021 0501 0004");
  EXPECT_EQ(line_.Answer("C223 012A 0009 04 DEADBEEF"), "");
}

TEST_F(Ppp, ThePasswordGoesOnlyToAPeerThatAsksAndIsNeverCut) {
  PppoeConfig longest = {};
  std::fill_n(longest.Login_Name, 255, 'n');
  std::fill_n(longest.Login_Password, 255, 'p');
  EXPECT_EQ(Line(longest).OpenLcp(kAsksForPap),
            "C02301020204FF" + ToHex(Bytes(255, 'n')) + "FF" + ToHex(Bytes(255, 'p')));
  EXPECT_EQ(line_.OpenLcp(), Hex("8021 0102 0016 0306 00000000 8106 00000000 8306 00000000"));
  EXPECT_EQ(line_.client.ppp().ipcp().state(), PppState::ReqSent);
}

TEST_F(Ppp, EachRefusalHasItsFailCode) {
  const std::tuple<const char*, const char*, PppoeFailCode> cases[] = {
      {kAsksForPap, "C023 0302 0005 00", PppoeFailCode::Pap},
      {kAsksForChap, "C223 0401 0004", PppoeFailCode::Chap},
      {"", "8021 0402 000A 0306 00000000", PppoeFailCode::Ipcp},
      {"", "C021 0501 0004", PppoeFailCode::Lcp},
  };
  for (const auto& [options, packet, code] : cases) {
    Line line;
    line.OpenLcp(options);
    line.Answer(packet);
    line.Answer(packet);
    for (int tick = 0; tick < kRestartTicks; ++tick) line.client.OnTimer();
    EXPECT_EQ(line.client.FailCode(), code) << packet;
  }
}

TEST_F(Ppp, LcpAnswersWhileItWaitsForItsFirstReply) {
  const std::pair<const char*, const char*> cases[] = {
      {"C021 0105 0010 0206 00000000 0702 0802 0902",
       "C021 0205 0010 0206 00000000 0702 0802 0902"},
      {"C021 0105 000C 0404 C025 0304 C227", "C021 0305 0008 0304 C023"},
      {"C021 0105 000B 0104 05D4 0D03 06", "C021 0405 0007 0D03 06"},
      {"C021 0105 000A 0506 AA000002", "C021 0305 000A 0506 AA000003"},
      {"C021 0301 0008 0104 05C8", "C021 0102 000E 0104 05D4 0506 AA000003"},
      {"C021 0401 0008 0104 05D4", "C021 0102 000A 0506 AA000003"},
      {"C021 0505 0005 21", "C021 0605 0005 21"},
      {"C021 0905 0009 01020304 21", "C021 0A05 0009 AA000002 21"},
      {"C021 0805 0006 8021", "C021 0705 000A 0805 0006 8021"},
      {"8057 0105 0004", "C021 0805 000A 8057 0105 0004"},
      // A protocol that is not known goes back as far as the frame holds it.
      {"8057 0105 0500", "C021 0805 000A 8057 0105 0500"},
      {"0281 0001 02", "C021 0801 0009 0281 0001 02"},
      // Nothing to answer, and lengths that are wrong.
      {"C021 0B05 0004", ""},
      {"8021 0105 0004", ""},
      {"0021 4500 0004", ""},
      {"C021 0505 0003", ""},
      {"C021 0505 0100 00", ""},
      {"C021 0905 0007 010203", ""},
      {"C021 0105 0006 0700", ""},
      {"C021 0105 0006 0703", ""},
      {"C021 0105 0007 0503 00", ""},
      {"C021 0105 0006 0302", ""},
      {"C0", ""},
  };
  for (const auto& [packet, answer] : cases) {
    Line line;
    line.Discover();
    ASSERT_EQ(line.Sent(), Hex("C021 0101 000E 0104 05D4 0506 AA000002"));
    EXPECT_EQ(line.Answer(packet), Hex(answer)) << packet;
  }
}

TEST_F(Ppp, NaksThatDoNotBringThePeerRoundGiveWayToAReject) {
  line_.Discover();
  line_.Sent();
  const std::string unfit = "C021 0105 000C 0404 C025 0304 C227";
  std::vector<std::string> answers;
  for (int request = 0; request < 6; ++request) answers.push_back(line_.Answer(unfit));
  answers.push_back(line_.Answer("C021 0106 0004"));  // An Ack starts the count again.
  answers.push_back(line_.Answer(unfit));
  const std::string nak = Hex("C021 0305 0008 0304 C023");
  EXPECT_THAT(answers, testing::ElementsAre(nak, nak, nak, nak, nak,
                                            Hex("C021 0405 000C 0404 C025 0304 C227"),
                                            Hex("C021 0206 0004"), nak));
}

// Each step: ticks of the timer, then a packet from the peer, and what we sent meanwhile.
struct Step {
  int ticks;
  const char* packet;
  const char* sent;
};

TEST_F(Ppp, EachPhaseOpensWhicheverSideSpeaksFirstAndHoweverLate) {
  constexpr char kAsksPap[] = "C021 0101 0008 0304 C023";
  constexpr char kAsksChap[] = "C021 0101 0009 0305 C22305";
  constexpr char kAssigns[] = "8021 0303 0010 0306 0A000002 8106 0A000035";
  // Each case may begin with some of these: the peer asks for PAP at once, and accepts us.
  const Step opening[] = {{0, kAsksPap, "C0210101|C0210201"},
                          {0, "C021 0201 0004", "C0230102"},
                          {0, "C023 0202 0005 00", ""}};
  struct Case {
    size_t opening_steps;
    std::vector<Step> steps;
    PppPhase phase;
    std::optional<PppoeFailCode> fail_code;
  };
  const Case cases[] = {
      // The peer's daemon starts late and misses our first request, then asks first.
      {0,
       {{0, nullptr, "C0210101"},
        {3, kAsksPap, "C0210201"},
        {3, nullptr, "C0210102"},
        {0, "C021 0201 0004", ""},  // Answers only count for our last request.
        {0, "C021 0202 0004", "C0230103"}},
       PppPhase::Pap},
      // It ignores our first Authenticate-Request.
      {2, {{6, nullptr, "C0230103"}, {0, "C023 0203 0005 00", ""}}, PppPhase::AwaitingPeersIpcp},
      // It makes no IPCP request until we have.
      {3,
       {{5, nullptr, ""},
        {1, nullptr, "80210103"},
        {0, kAssigns, "80210104"},
        {0, "8021 0204 0004", ""},
        {0, "8021 0101 000A 0306 0A000001", "80210201"}},
       PppPhase::Open},
      // It ignores our first IPCP request.
      {3,
       {{0, "8021 0101 000A 0306 0A000001", "80210201|80210103"},
        {6, nullptr, "80210104"},
        {0, "8021 0204 0004", ""}},
       PppPhase::Open},
      // Its Challenge comes after ten seconds.
      {0,
       {{0, kAsksChap, "C0210101|C0210201"},
        {0, "C021 0201 0004", ""},
        {20, "C223 0107 0009 04 01020304", "C2230207"},
        {0, "C223 0307 0004", ""}},
       PppPhase::AwaitingPeersIpcp},
      // It hears nothing: ten requests, three seconds apart.
      {0,
       {{0, nullptr, "C0210101"},
        {59, nullptr,
         "C0210102|C0210103|C0210104|C0210105|C0210106|C0210107|C0210108|C0210109|C021010A"},
        {1, nullptr, ""}},
       PppPhase::Ended,
       PppoeFailCode::Lcp},
      // It rejects a code and does not answer our two Terminate-Requests.
      {2,
       {{0, "C021 0701 0008 0C01 0004", "C0210503"}, {6, nullptr, "C0210504"}, {6, nullptr, ""}},
       PppPhase::Ended,
       PppoeFailCode::Lcp},
  };
  for (const Case& test : cases) {
    Line line;
    line.Discover();
    std::vector<Step> steps(opening, opening + test.opening_steps);
    steps.insert(steps.end(), test.steps.begin(), test.steps.end());
    for (const Step& step : steps) {
      for (int tick = 0; tick < step.ticks; ++tick) line.client.OnTimer();
      if (step.packet != nullptr) line.client.OnFrame(SessionFrame(step.packet));
      EXPECT_EQ(line.Heads(), step.sent) << (step.packet != nullptr ? step.packet : "a tick");
    }
    EXPECT_EQ(line.client.ppp().phase(), test.phase) << steps.back().sent;
    EXPECT_EQ(line.client.FailCode(), test.fail_code) << steps.back().sent;
  }
}

TEST_F(Ppp, FramesOfOtherSessionsAreNotAnswered) {
  line_.OpenLcp();
  // Destination, source, version, code, session, length.
  for (const size_t offset : {5, 11, 14, 15, 17, 19}) {
    Bytes frame = SessionFrame("C021 0905 0008 01020304");
    ++frame[offset];
    line_.client.OnFrame(frame);
    EXPECT_EQ(line_.Sent(), "") << offset;
  }
}

// Each cell: the codes that are sent, a colon, and the next state.
TEST_F(Ppp, TheAutomatonMovesByStateAndCode) {
  const char* const packets[] = {"0101 0004", "0101 0006 6302", "0201 0004", "0301 0004",
                                 "0401 0004", "0501 0004",      "0601 0004", "0701 0004"};
  const std::tuple<bool, PppState, const char*> rows[] = {
      {true, PppState::Stopped, ":3 :3 :3 :3 :3 :3 :3 :3"},
      {true, PppState::Closing, ":4 :4 :4 :4 :4 6:4 :2 :2"},
      {true, PppState::Stopping, ":5 :5 :5 :5 :5 6:5 :3 :3"},
      {true, PppState::ReqSent, "2:8 4:6 :7 1:6 1:6 6:6 :6 :3"},
      {true, PppState::AckRcvd, "2:9 4:7 1:6 1:6 1:6 6:6 :6 :3"},
      {true, PppState::AckSent, "2:8 4:6 :9 1:8 1:8 6:6 :8 :3"},
      {true, PppState::Opened, "12:8 14:6 1:6 1:6 1:6 6:5 1:6 5:5"},
      {false, PppState::Stopping, ":5 :5 :5 :5 :3 6:5 :3 7:5"},
      {false, PppState::AckRcvd, "2:9 4:7 1:6 1:6 1:6 6:6 :6 7:7"},
      {false, PppState::Opened, "12:8 14:6 1:6 1:6 :9 6:5 1:6 7:9"},
  };
  for (const auto& [is_lcp, state, expected] : rows) {
    std::string row;
    uint8_t request = 0;
    PppLink link(
        [&](ByteView packet) {
          row += std::to_string(packet[2]);
          if (packet[2] == 1) request = packet[3];
        },
        [] { return 1; });
    LcpService lcp(link);
    IpcpService ipcp(link, lcp, {}, {});
    Negotiation& automaton = is_lcp ? static_cast<Negotiation&>(lcp) : ipcp;
    automaton.SetState(PppState::ReqSent);
    automaton.Open();
    row.clear();
    for (const char* packet : packets) {
      Bytes bytes = FromHex(packet);
      bytes[1] = request;  // Answers count only for the last request.
      automaton.SetState(state);
      automaton.Interpret(*ControlPacket::Parse(bytes));
      row += ":" + std::to_string(std::to_underlying(automaton.state())) + " ";
    }
    EXPECT_EQ(row, std::string(expected) + " ");
  }
}

}  // namespace
}  // namespace vorq::net
