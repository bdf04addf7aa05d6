// Configuration strings and default stores.
#include <gmock/gmock.h>

#include <numeric>

#include "base/byte_writer.h"
#include "contracts/config_string.h"
#include "contracts/default_store.h"

namespace vorq {
namespace {

using testing::ElementsAre;

constexpr EFI_GUID kGuid = "01020304-0506-0708-090A-0B0C0D0E0F10"_guid;

TEST(ConfigString, ARequestSpellsItsHeaderAndBlockInLowerCase) {
  EXPECT_EQ(AppendOffsetWidth(BuildConfigHeader(kGuid, u"Zo", Bytes{0x7F, 0xFF}), 0x1A, 2),
            u"GUID=0403020106050807090a0b0c0d0e0f10&NAME=005a006f&PATH=7fff&OFFSET=1a&WIDTH=2");
  EXPECT_EQ(StripConfigValues(u"A=1&VALUE=12&OFFSET=2&VALUE=3"), u"A=1&OFFSET=2");
}

TEST(ConfigString, AValueAlwaysHasTheWidthThatWasAskedFor) {
  EXPECT_THAT(*DecodeConfigValue(u"abc&x", 3), ElementsAre(0xBC, 0x0A, 0));
  EXPECT_THAT(*DecodeConfigValue(u"123456", 2), ElementsAre(0x56, 0x34));
  EXPECT_THAT(*DecodeConfigValueSized(u"0041204a", 9),
              ElementsAre(0x41, 0, 0x4A, 0x20, 0, 0, 0, 0, 0));
  EXPECT_EQ(*DecodeConfigValueSized(u"", 10), Bytes(10));
  EXPECT_FALSE(DecodeConfigValueSized(u"xyz", 2));
  EXPECT_FALSE(DecodeConfigValueSized(u"xyz", 10));

  EXPECT_EQ(ValueToHexText(Bytes{0x3A, 0x12}), u"123A");
  EXPECT_EQ(ValueToHexText(Bytes{'J', 0, 0, 0, 'x', 0, 0, 0, 0, 0}), u"004A");
}

TEST(ConfigString, AResponseIsCheckedAndANameIsNotFoundInItsHeader) {
  constexpr StringView kNamed = u"GUID=1&NAME=2&PATH=3&VLANID=4&ID=5";
  EXPECT_EQ(FindConfigValue(kNamed, u"ID"), u"5");
  EXPECT_EQ(FindConfigValue(kNamed, u"NAME"), std::nullopt);
  EXPECT_EQ(ValidateConfigString(kNamed, ConfigStyle::NameValue), EFI_SUCCESS);
  EXPECT_EQ(ValidateConfigString(kNamed, ConfigStyle::Block), EFI_NOT_FOUND);
  EXPECT_EQ(ValidateConfigString(u"GUID=1&PATH=3&NAME=2", ConfigStyle::NameValue), EFI_NOT_FOUND);
}

constexpr uint32_t kLast = 0xFFFFFF;
constexpr uint8_t kUtf16Name = 0x80;
constexpr uint8_t kAsciiName = 0x82;
constexpr uint8_t kOwnGuid = 0x04;
constexpr uint8_t kExtended = 0x10;
constexpr uint8_t kDataOnly = 0x88;
constexpr uint8_t kDeleted = 0x02;

Bytes Record(uint8_t flags, const Bytes& body, uint32_t next = kLast) {
  return ByteWriter()
      .U32(kDefaultStoreSignature)
      .U16(10 + body.size())
      .U32(next | flags << 24)
      .Append(body)
      .Take();
}

// "S" with the value 7, and an extended header whose checksum is off by `error`.
Bytes SummedRecord(uint8_t error) {
  Bytes body = {0, 'S', 0, 7, 1, 0, 4, 0};
  const int header = 10 + body.size() + (kAsciiName | kExtended);
  body[5] = error - std::accumulate(body.begin(), body.end(), header);
  return Record(kAsciiName | kExtended, body);
}

TEST(DefaultStore, GivesTheNewestSoundValue) {
  const Bytes plain = Record(kAsciiName, {0, 'S', 0, 1});
  const struct {
    const char* what;
    std::vector<Bytes> records;
    std::optional<Bytes> value;
  } cases[] = {
      {"UTF-16 name", {Record(kUtf16Name, {0, 'S', 0, 0, 0, 2, 3})}, Bytes{2, 3}},
      {"own GUID",
       {Record(kAsciiName | kOwnGuid, ByteWriter().Write(kGuid).U16('S').U8(4).Take())},
       Bytes{4}},
      {"chain",
       {Record(kAsciiName, {0, 'S', 0, 1}, 14), Record(kDataOnly, {2}, 11), Record(kDataOnly, {3})},
       Bytes{3}},
      {"chain into nothing", {Record(kAsciiName, {0, 'S', 0, 1}, 15), plain}, Bytes{1}},
      {"checksum", {SummedRecord(0)}, Bytes{7}},
      {"wrong checksum", {SummedRecord(1), plain}, Bytes{1}},
      {"deleted", {Record(kDeleted, {0, 'S', 0, 9}), plain}, Bytes{1}},
      {"longer name", {Record(kAsciiName, {0, 'S', 'x', 0, 9}), plain}, Bytes{1}},
      {"GUID number beyond the image", {Record(kAsciiName, {200, 'S', 0, 9}), plain}, Bytes{1}},
      {"unterminated name", {Record(kAsciiName, {0, 'S'}), plain}, Bytes{1}},
      {"overlong extended header",
       {Record(kAsciiName | kExtended, {0, 'S', 0, 9, 0, 0xFF, 0}), plain},
       Bytes{1}},
      {"implausible size", {Record(kAsciiName, {}), plain}, std::nullopt},
  };
  for (const auto& [what, records, value] : cases) {
    ByteWriter image;
    for (const Bytes& record : records) image.Append(record);
    const Result<ByteView> read = DefaultStoreRead(image.Write(kGuid).View(), u"S", kGuid);
    EXPECT_EQ(read ? std::optional(ToVector(*read)) : std::nullopt, value) << what;
  }
}

}  // namespace
}  // namespace vorq
