// The codecs above UDP and TCP.
#include <gmock/gmock.h>

#include "contracts/network_update.h"
#include "fake/firmware.h"
#include "support/update_server.h"
#include "update/net/dns_message.h"
#include "update/net/http_message.h"
#include "update/net/trace.h"
#include "update/net/update_index.h"

namespace vorq::net {
namespace {

using test::DnsResponse;
using test::FromHex;

class Messages : public testing::Test {
 protected:
  fake::Firmware firmware_;
};

TEST_F(Messages, OnlyADottedQuadIsAnAddress) {
  EXPECT_EQ(TextToIPv4(u" \t10.0.0.255 x"), (Ipv4Address{10, 0, 0, 255}));
  for (const StringView text :
       {u"", u"10.0.0", u"10.0.0.256", u"10..0.1", u"1.2.3.4.5", u"1.2.3.4x"}) {
    EXPECT_FALSE(TextToIPv4(text)) << Narrow(text);
  }
}

TEST_F(Messages, AnOverlongTraceLineIsCut) {
  ReportTraceLine(std::string(2006, 'a'));
  EXPECT_EQ(std::exchange(firmware_.log().trace, {}), std::string(2006, 'a'));
  ReportTraceLine(std::string(2007, 'a'));
  EXPECT_EQ(firmware_.log().trace, std::string(1978, 'a') + "... DEBUG BUFFER OVERFLOW!!!\n");
}

TEST_F(Messages, ADnsQueryHasItsLabelsOrIsRefused) {
  EXPECT_EQ(*BuildDnsQuery(0x1234, "a.bc"),
            FromHex("1234 0100 0001 0000 0000 0000 01 61 02 6263 00 0001 0001"));
  const std::string label(30, 'x');
  const std::string longest = label + "." + label + "." + label + "." + std::string(17, 'x');
  EXPECT_EQ(BuildDnsQuery(0, longest)->size(), 128U);
  for (const std::string& host : {std::string(), std::string("a..b"), label + "x", longest + "x"}) {
    EXPECT_FALSE(BuildDnsQuery(0, host)) << host;
  }
}

TEST_F(Messages, TheFirstARecordIsTaken) {
  const Bytes query = *BuildDnsQuery(0x1234, "a.bc");
  const std::string address = " 0001 0001 00000005 0004 01020304";
  const std::string skipped[] = {
      "C00C 0005 0001 00000005 0080" + std::string(256, '0'),  // A long CNAME.
      "C00C 0001 0003 00000005 0004 09090909",                 // Another class.
      "C00C 0001 0001 00000005 0005 0909090909",               // No IPv4 address.
  };
  for (const std::string& record : skipped) {
    EXPECT_FALSE(CheckDnsAnswer(query, DnsResponse(query, 1, record)));
    EXPECT_EQ(CheckDnsAnswer(query, DnsResponse(query, 2, record + "0161 026263 00" + address)),
              (Ipv4Address{1, 2, 3, 4}));
  }
}

TEST_F(Messages, AResponseMustBeWholeAndAnswerTheQuery) {
  const Bytes query = *BuildDnsQuery(0x1234, "a.bc");
  const Bytes good = DnsResponse(query);
  ASSERT_TRUE(CheckDnsAnswer(query, good));
  for (size_t size = 0; size < good.size(); ++size) {
    EXPECT_FALSE(CheckDnsAnswer(query, ToVector(ByteView(good).first(size)))) << size;
  }
  // The identifier, QR, RA, the question count, the name, the type.
  for (const size_t offset : {0, 1, 2, 3, 5, 13, 19}) {
    Bytes response = good;
    response[offset] ^= 0x80;
    EXPECT_FALSE(CheckDnsAnswer(query, response)) << offset;
  }
}

// The body, or why there is none.
std::string ReadResponse(std::string_view response, size_t piece, size_t largest = 1000) {
  HttpResponseReader reader(largest);
  while (!reader.IsComplete()) {
    const size_t count = CopyBytes(reader.Space(), ElementBytes(response.substr(0, piece)));
    if (count == 0) return "unfinished";
    if (Failed(reader.Commit(count))) return "refused";
    response.remove_prefix(count);
  }
  const Buffer body = std::move(reader).TakeBody();
  return {body.begin(), body.end()};
}

TEST_F(Messages, AnHttpResponseGivesExactlyItsBodyInPiecesOfAnySize) {
  const std::string ok = "HTTP/1.1 200 OK\r\n";
  const std::string chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
  const std::pair<std::string, std::string> cases[] = {
      {ok + "content-LENGTH:5 \r\n\r\nhello, and more", "hello"},
      {ok + "X-Content-Length: 1\r\nContent-Length: 2\r\n\r\nhi", "hi"},
      {ok + "Content-Length: 0\r\n\r\n", ""},
      {ok + "Content-Length: 6\r\n\r\nhello", "unfinished"},
      {ok + "\r\nContent-Length: 1\r\n\r\nx", "refused"},
      {ok + "Content-Length: -1\r\n\r\n", "refused"},
      {ok + "Content-Length: 1001\r\n\r\n", "refused"},
      {ok + "Content-Length: 18446744073709551617\r\n\r\nx", "refused"},
      {ok + std::string(20000, 'x'), "refused"},
      {"HTTP/1.1 404 No\r\nContent-Length: 1\r\n\r\nx", "refused"},
      {"HTTP/\r\n\r\n", "refused"},
      {ok + "Content-Encoding: identity\r\nContent-Length: 2\r\n\r\nhi", "hi"},
      {ok + "Content-Encoding: gzip\r\nContent-Length: 2\r\n\r\nhi", "refused"},
      {chunked + "5\r\nhello\r\n7 ;x=\"y\"\r\n, world\r\n"
                 "0\r\nX-Trailer: 1\r\n\r\nmore",
       "hello, world"},
      {ok + "Content-Length: 1\r\ntransfer-encoding: Chunked\r\n\r\n2\nhi\n0\n\n", "hi"},
      {chunked + "0\r\n\r\n", ""},
      {chunked + "5\r\nhel", "unfinished"},
      {chunked + "2\r\nhi\r\n", "unfinished"},
      {chunked + "2\r\nhello\r\n0\r\n\r\n", "refused"},
      {chunked + "x\r\nhi\r\n0\r\n\r\n", "refused"},
      {chunked + "3E8\r\n", "unfinished"},
      {chunked + "3E9\r\n", "refused"},
      {chunked + "1F4\r\n" + std::string(500, 'x') + "\r\n1F5\r\n", "refused"},
      {chunked + std::string(2000, '0') + "1\r\nx\r\n0\r\n\r\n", "refused"},
      {chunked + "0\r\n" + std::string(20000, 'x'), "refused"},
      {ok + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", "refused"},
  };
  for (const auto& [response, expected] : cases) {
    for (const size_t piece : {1, 7, 4096}) {
      EXPECT_EQ(ReadResponse(response, piece), expected) << response.substr(0, 60) << piece;
    }
  }
}

TEST_F(Messages, ABodyInChunksGrowsPastItsFirstBuffer) {
  std::string response = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  std::string body;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const std::string chunk(5000 + letter, letter);
    response += TraceLine("%x\r\n", chunk.size()) + chunk + "\r\n";
    body += chunk;
  }
  EXPECT_EQ(ReadResponse(response + "0\r\n\r\n", 4096, kMiB), body);
  EXPECT_EQ(ReadResponse(response + "0\r\n\r\n", 4096, body.size() - 1), "refused");
}

TEST_F(Messages, ARefusedResponseSaysWhy) {
  const std::pair<std::string, std::string> cases[] = {
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", "status 404"},
      {"HTTP/1.1 302 Found\r\nLocation: http://mirror.test/X.zip\r\n\r\n",
       "status 302, a redirection to http://mirror.test/X.zip"},
      {"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n", "Content-Encoding gzip"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", "Transfer-Encoding gzip"},
      {"HTTP/1.0 200 OK\r\nConnection: close\r\n\r\nbody", "no Content-Length"},
  };
  for (const auto& [response, reason] : cases) {
    EXPECT_EQ(ReadResponse(response, 4096), "refused");
    EXPECT_THAT(std::exchange(firmware_.log().trace, {}), testing::HasSubstr("refused: " + reason))
        << response;
  }
}

std::string Record(int version, const std::string& path, const std::string& end = "\r\n") {
  return "<version>\t" + std::to_string(version) + end + "<release-date> 1/2/2020" + end +
         "<path> " + path + end;
}

TEST_F(Messages, TheFirstIndexRecordNamesTheNewestImage) {
  const std::vector<IdxRecord> records = AnalyzeIdx(
      Record(900, "/a/A.zip") + Record(1200, "\\pub\\dir\\X.zip", "\n") + Record(1100, "/c/C.zip"));
  ASSERT_EQ(records.size(), 3U);
  EXPECT_THAT(records[0], testing::FieldsAre(u"X.zip", 1200, 20, 2, 1, u"\\pub\\dir"));
  EXPECT_THAT(records[2], testing::FieldsAre(u"C.zip", 1100, 20, 2, 1, u"/c"));

  std::string long_index;
  for (int version = 1; version <= 25; ++version) long_index += Record(version, "/X.zip");
  EXPECT_EQ(AnalyzeIdx(long_index).front().version, 20U);
}

TEST_F(Messages, AnIncompleteIndexRecordDoesNotCount) {
  for (const std::string& record :
       {std::string("<version> 2000\r\n<release-date> 1/2/2020\r\n"), Record(2000, "X.zip"),
        Record(2000, "\\pub\\"), "<version>\r\n" + Record(1, "/X.zip").substr(11),
        Record(2000, std::string("/pub/X.zip\0.CAP", 15)), Record(2000, "/pub/X\t.zip"),
        Record(2000, "/pub/X.zip\r"), Record(2000, "/pub/X\x7F.zip")}) {
    EXPECT_THAT(AnalyzeIdx(record), testing::IsEmpty()) << record;
    EXPECT_EQ(AnalyzeIdx(Record(1100, "/X.zip") + record).front().version, 1100U);
  }
}

}  // namespace
}  // namespace vorq::net
