#include "session/LanguageList.h"

#include "imaging/Error.h"

#include <gtest/gtest.h>

namespace limner {
namespace {

TEST(LanguageList, EnglishHasItsNumberedTextsWithTrailingBlanks) {
    const LanguageList& english = EnglishLanguageList();
    EXPECT_EQ(english[0], "File");
    EXPECT_EQ(english[49], "Color blending ");
    EXPECT_EQ(english[231], "Angle");
    EXPECT_EQ(english[232], "");
    EXPECT_EQ(english[-1], "");
}

TEST(LanguageList, SitePlaceholderIsReplacedEverywhere) {
    EXPECT_EQ(WithSite("{site}", "limnerhaven.example.org"), "limnerhaven.example.org");
    EXPECT_EQ(WithSite("a {site} b {site}", "{site}"), "a {site} b {site}");
    EXPECT_EQ(WithSite("no host", "x"), "no host");
}

TEST(LanguageList, UnknownListIsAnError) { EXPECT_THROW(BuiltinLanguageList("Klingon"), Error); }

} // namespace
} // namespace limner
