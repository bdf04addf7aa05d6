#include "engine/hii_strings.h"

#include <gmock/gmock.h>

#include "contracts/version_provider.h"
#include "engine/hii_context.h"
#include "engine/hii_font.h"
#include "engine/version_strings.h"
#include "fake/firmware.h"
#include "fake/handles.h"
#include "fake/hii.h"
#include "fake/variables.h"
#include "strings/common.h"

namespace vorq::engine {
namespace {

class HiiStringsTest : public testing::Test {
 protected:
  HiiStringsTest() {
    firmware_.handles().Install(EFI_HII_PACKAGE_LIST_HEADER::kGuid, own_.data(),
                                firmware_.image_handle());
    context_.emplace();
    EXPECT_EQ(context_->LocateProtocols(), EFI_SUCCESS);
  }

  void Put(const uefi::VariableKey& key, std::string_view text) {
    firmware_.variables().Put(key.name, key.vendor, ToVector(ElementBytes(text)));
  }

  std::string Languages() {
    context_->languages.BuildLanguageList();
    std::string text;
    for (const LanguageEntry& entry : context_->languages.LanguageList()) {
      text += entry.code + "=" + Narrow(GetOwnString(entry.name_id)) + " ";
    }
    return text;
  }

  fake::Firmware firmware_;
  const Bytes own_ = fake::PackageList(
      {}, {fake::StringPackage("en-US", {u"English", u"Two", u"(C) %04x", u"%x.%02x.%04x %04x",
                                         u"ab\r\n\u4E2D\u6587c"}),
           fake::StringPackage("de-DE", {u"Deutsch", u"Zwei"})});
  std::optional<HiiContext> context_;
};

TEST_F(HiiStringsTest, LanguageListFallsBackFromTheCodesToTheLanguageToEnglish) {
  firmware_.variables().Erase(kPlatformLangCodes.name, EFI_GLOBAL_VARIABLE);
  firmware_.variables().Erase(kPlatformLang.name, EFI_GLOBAL_VARIABLE);
  EXPECT_EQ(Languages(), "en-US=English ");
  Put(kPlatformLang, "de-DE");
  EXPECT_EQ(Languages(), "de-DE=Deutsch ");
  Put(kPlatformLangCodes, "en-US;;de-DE;");
  EXPECT_EQ(Languages(), "en-US=English de-DE=Deutsch ");
}

TEST_F(HiiStringsTest, TextComesInTheCurrentLanguageOrElseInEnglish) {
  Put(kPlatformLang, "de-AT");
  EXPECT_EQ(GetOwnString(2), u"Zwei");
  EXPECT_EQ(GetOwnString(3), u"(C) %04x");
  EXPECT_EQ(GetHiiString(kOwnPackage, 2, "en-GB"), u"Two");
  EXPECT_EQ(GetHiiString(kOwnPackage, 99), std::nullopt);
  EXPECT_EQ(SelectBestLanguage("fr-FR", {"de-DE"}), std::nullopt);
}

TEST_F(HiiStringsTest, NewStringHasOneIdInEveryLanguageThatThePackageCarries) {
  Put(kPlatformLangCodes, "en-US;fr-FR;de-DE");
  const String text(200, u'x');
  const StringId id = SetStringAllLanguages(kOwnPackage, kNewString, text);
  EXPECT_EQ(firmware_.hii().Text(context_->own_handle, id, "de-DE"), text);
  EXPECT_EQ(GetOwnString(id), text);
  EXPECT_EQ(SetHiiStringInLanguage(kOwnPackage, id, "fr-FR", u"y"), kNoString);

  EXPECT_EQ(SetHiiStringPrintf(kOwnPackage, id, u"%2000d", 1), EFI_SUCCESS);
  EXPECT_EQ(GetHiiString(kOwnPackage, id, "de-DE")->size(), 1023U);
}

TEST_F(HiiStringsTest, VersionLineIsTheProvidersOrElseTheBuiltInOne) {
  PatchBuildYearStrings(context_->languages);
  EXPECT_EQ(Narrow(GetOwnString(strings::kTitleLine)), "(C) 2026");
  EXPECT_EQ(Narrow(GetOwnString(strings::kVersionLine)), "1.00.0001 2026");

  VersionProviderProtocol provider = {[](size_t, const uint8_t** data, size_t* size) {
    const ByteView record = ElementBytes(std::string_view("2.18.1263.2027"));
    std::tie(*data, *size) = std::pair(record.data(), record.size());
    return EFI_SUCCESS;
  }};
  firmware_.handles().Install(provider);
  EXPECT_EQ(Narrow(*FormatFirmwareVersionString(u"%x.%02x.%04x %04x")), "2.18.1263 2027");
}

TEST_F(HiiStringsTest, WidthCountsWideGlyphsTwiceAndTakesTheWidestLine) {
  EXPECT_EQ(GetStringPixelWidth(u"ab"), 38U);
  EXPECT_EQ(GetStringDisplayWidthMultiLine(kOwnPackage, 5), 5U);
  EXPECT_EQ(RenderStringToImage(*context_, u"abc", {}, {})->width, 24U);
}

}  // namespace
}  // namespace vorq::engine
