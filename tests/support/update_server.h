// The other end of the network update: its packets, and a server on a fake card.
#pragma once

#include <map>

#include "base/build_settings.h"
#include "fake/network.h"

namespace vorq::test {

inline constexpr settings::UpdateServers kTestServers = {"update.test", "download.test",
                                                         "192.0.2.53"};
inline constexpr char kIndexPath[] = "/firmware/index/main/K220M-MARLIN.idx";
inline constexpr char kNewerIndex[] =
    "<version> 1100\r\n<release-date> 1/2/2020\r\n<path> \\pub\\X.zip\r\n";

// Bytes as pairs of hexadecimal digits; blanks are passed over.
Bytes FromHex(std::string_view hex);
std::string ToHex(ByteView bytes);

// Partly repetitive and partly not, like a firmware image.
Bytes SampleImage(size_t size);
Bytes Deflate(ByteView plain, int level = 6, int strategy = 0);
Bytes ZipOf(std::string_view name, ByteView content);

// The response with these answer records; by default one that says 192.0.2.80.
Bytes DnsResponse(ByteView query, uint8_t count = 1,
                  std::string_view answers = "C00C 0001 0001 00000005 0004 C0000250");

// PPPoE frames from the access concentrator to the fake card; the session is number 7.
Bytes DiscoveryFrame(uint8_t code, std::string_view tags, uint8_t session = 0);
Bytes SessionFrame(std::string_view packet);
inline constexpr char kOfferTags[] = "0102 0002 4143 0101 0004 42494F53 0103 0004 01000000";
inline constexpr char kConfirmTags[] = "0101 0004 42494F53 0103 0004 01000000";

// An access concentrator that answers each frame that begins, from its code or its PPP protocol on,
// like a key of its script. An answer whose identifier is 00 takes that of the packet it answers.
struct ScriptedConcentrator {
  using Script = std::map<std::string, std::vector<Bytes>>;
  // Asks for PAP, accepts it, and assigns an address and a name server.
  static Script PapPeer();

  explicit ScriptedConcentrator(fake::NetworkCard& card);

  Script script = PapPeer();
  // How long each answer takes to arrive.
  fake::Microseconds delay = 0;
  // The last frame that the card sent, in hexadecimal from its code or protocol on.
  std::string last_frame;
};

// Resolves every name and serves `files` over HTTP.
struct UpdateServer {
  explicit UpdateServer(fake::NetworkCard& card);

  std::map<std::string, Bytes> files;
  std::vector<std::string> requests;
};

}  // namespace vorq::test
