#include <gtest/gtest.h>

#include "base/buffer.h"
#include "base/byte_reader.h"
#include "base/color_escape.h"
#include "base/format.h"
#include "base/weak_ptr.h"

namespace vorq {
namespace {

TEST(Format, PrintsEachConversion) {
  constexpr uint64_t kWide = 0xFFFFFFFF80000020;
  constexpr EFI_GUID kGuid = "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"_guid;
  const std::pair<String, std::string> cases[] = {
      {Format(u"%05d|%5d|%*d", -42, 42, 3, 7), "00-42|   42|  7"},
      {Format(u"%x %lx %d %p", kWide, kWide, kWide, kWide),
       "80000020 ffffffff80000020 -2147483616 FFFFFFFF80000020"},
      {Format(u"%ld", INT64_MIN), "-9223372036854775808"},
      {Format(u"%8s%a%c%%", u"ab", "cd", u'e'), "abcde%"},
      {Format(u"%g", kGuid), "8be4df61-93ca-11d2-aa0d-00e098032b8c"},
      {Format(u"%G", kGuid), "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"},
      {Format(u"%r %r", EFI_NOT_FOUND, 0x8000000000000029), "EFI_NOT_FOUND Status Code(29)"},
      {Format(u"%r %r", EFI_END_OF_MEDIA, 0xE000000000000002),
       "EFI_END_OF_MEDIA EFI_NOT_AVAILABLE_YET"},
      {Format(u"%ls%u%d%", 5), "su5"},
      {EngineSPrintN(5, u"Boot%04X", 1), "Boot"},
      {EngineSPrintN(1, u"Boot"), ""},
      // A format from outside cannot reach what it was not given.
      {Format(u"[%s][%s][%d]%-9d", 1), "[][][0]0"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Narrow(text), expected);
}

TEST(ByteReader, RefusesToPassTheEndAndConsumesNothingThen) {
  const Bytes bytes = {0x01, 0x02, 'a', 0x00, 'b'};
  ByteReader reader(bytes);
  EXPECT_EQ(*reader.BigEndianU16(), 0x0102);
  EXPECT_FALSE(reader.U32());
  EXPECT_FALSE(reader.Bytes(SIZE_MAX));
  EXPECT_FALSE(reader.TerminatedUtf16());
  EXPECT_EQ(*reader.TerminatedAscii(), "a");
  EXPECT_FALSE(reader.TerminatedAscii());
  EXPECT_EQ(reader.Rest().size(), 1U);
}

TEST(Buffer, AnswersAnAbsurdSizeWithAStatus) {
  EXPECT_EQ(Buffer::Allocate(SIZE_MAX).Status(), EFI_OUT_OF_RESOURCES);
}

TEST(ColorEscape, ParsesUpToThreeNumbersWithinTenCharacters) {
  const ColorEscape three = *ParseColorEscape(u"\x1b[1;37;40mtext");
  EXPECT_EQ(std::tuple(three.first, three.second, three.last, three.length),
            std::tuple(1, 37, 40, 10));
  const ColorEscape middle = *ParseColorEscape(u"\x1b[;44;m");
  EXPECT_EQ(std::tuple(middle.first, middle.second, middle.last), std::tuple(0xFF, 44, 0xFF));
  EXPECT_FALSE(ParseColorEscape(u"\x1b[11;37;40m"));
  EXPECT_FALSE(ParseColorEscape(u"\x1b["));
}

TEST(ColorEscape, SurvivesLongAndUnterminatedSequences) {
  EXPECT_EQ(StripColorEscapes(u"a\x1b[1m\x1b[0mb\\x1b[;44;mc"), u"abc");
  EXPECT_EQ(StripColorEscapes(u"a\x1b[12"), u"a\x1b[12");
  EXPECT_EQ(ExtractColorEscape(u"\x1b[1mx\x1b[2my\x1b[1234567890mz\x1b[3"), u"\x1b[2m");
}

TEST(WeakPtr, EndsWithItsTargetWhichALockKeepsAlive) {
  struct Node : RefCounted, WeakTarget {};
  RefPtr<Node> owner = MakeRef<Node>();
  const WeakPtr<Node> weak = owner.Get();
  RefPtr<Node> lock = weak.Lock();
  owner = nullptr;
  EXPECT_TRUE(weak);
  lock = nullptr;
  EXPECT_FALSE(weak);
}

}  // namespace
}  // namespace vorq
