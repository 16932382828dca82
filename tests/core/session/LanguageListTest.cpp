/*
 * Checks the built-in language lists against the English one, which is the reference for all the
 * others. A list has numbered texts, read by index, and further texts read by key. The tests load
 * each translation by its list name and compare blanks, placeholders and keys with English, so a
 * translation that would upset a caption or lose a filled-in value fails here.
 */
#include "session/LanguageList.h"

#include "imaging/Error.h"
#include "session/Languages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace limner {
namespace {

TEST(LanguageList, EnglishHasItsNumberedTextsWithTrailingBlanks) {
    const LanguageList& english = EnglishLanguageList();
    EXPECT_EQ(english[0], "File");
    EXPECT_EQ(english[49], "Color blending ");
    EXPECT_EQ(english[231], "Angle");
    // Text 231 is the last one. An index beyond either end gives an empty string, so callers need
    // no range check of their own.
    EXPECT_EQ(english[232], "");
    EXPECT_EQ(english[-1], "");
}

TEST(LanguageList, SitePlaceholderIsReplacedEverywhere) {
    EXPECT_EQ(WithSite("{site}", "limnerhaven.example.org"), "limnerhaven.example.org");
    // The inserted site is not searched again. Otherwise a site that itself contains the
    // placeholder would be replaced without end.
    EXPECT_EQ(WithSite("a {site} b {site}", "{site}"), "a {site} b {site}");
    EXPECT_EQ(WithSite("no host", "x"), "no host");
}

// The translations must keep what code and dialogs rely on: the same leading and trailing blanks
// (captions are laid out with them), the site placeholder, the "1" that rows 5, 6 and 9 of the
// style list replace, and the file filter's pattern.
TEST(LanguageList, EveryTranslationKeepsTheEnglishLayout) {
    const LanguageList& english = EnglishLanguageList();
    // Gives the number of leading and trailing blanks: "Color blending " gives (0, 1). A text of
    // blanks alone counts them all as leading, so its length is still compared.
    const auto blanks = [](const std::string& s) {
        const std::size_t first = s.find_first_not_of(' ');
        const std::size_t last = s.find_last_not_of(' ');
        return first == std::string::npos ? std::pair(s.size(), std::size_t(0))
                                          : std::pair(first, s.size() - 1 - last);
    };
    const auto sites = [](const std::string& s) {
        int n = 0;
        for (std::size_t at = s.find("{site}"); at != std::string::npos; at = s.find("{site}", at + 1))
            ++n;
        return n;
    };
    // These are the names of the lists, not of the interface languages, so it is "Arabic" here and
    // not "Arab". English is left out because it is what the others are compared with.
    for (const char* name : {"French", "German", "Italian", "Spanish", "Dutch", "Afrikaans", "Swedish",
                             "Russian", "Polish", "Czech", "Serbian", "Greek", "Latvian", "Romanian",
                             "Arabic", "Turkish", "Hungarian", "Finnish", "Chinese"}) {
        const LanguageList list = BuiltinLanguageList(name);
        for (int n = 0; n < kLanguageLineCount; ++n) {
            SCOPED_TRACE(std::string(name) + " text " + std::to_string(n));
            EXPECT_FALSE(list[n].empty());
            EXPECT_EQ(list[n].find('\r'), std::string::npos);
            EXPECT_EQ(blanks(list[n]), blanks(english[n]));
            EXPECT_EQ(sites(list[n]), sites(english[n]));
        }
        // The style rows are made by cutting off the last character and adding another number, so
        // the "1" must be at the very end.
        EXPECT_TRUE(list[82].ends_with('1')) << name;
        EXPECT_TRUE(list[87].ends_with('1')) << name;
        EXPECT_TRUE(list[114].ends_with("(*.lhp)|*.lhp")) << name;
    }
}

// The texts kept by key: every language has each English key and no other, with the same "%1"
// and "%2" the code fills in; a key a list lacks reads in English.
TEST(LanguageList, EveryTranslationHasTheKeyedTextsOfEnglish) {
    const LanguageList& english = EnglishLanguageList();
    ASSERT_FALSE(english.extras.empty());
    EXPECT_EQ(english.extra("overview.close"), "Close");
    EXPECT_EQ(english.extra("no.such.key"), "");
    // Collects each percent sign with the character after it. The result is sorted, so a
    // translation may put "%2" before "%1", but it may not drop or repeat one.
    const auto markers = [](const std::string& s) {
        std::vector<std::string> found;
        for (std::size_t at = s.find('%'); at != std::string::npos; at = s.find('%', at + 1))
            found.push_back(s.substr(at, 2));
        std::sort(found.begin(), found.end());
        return found;
    };
    for (const InterfaceLanguage& l : InterfaceLanguages()) {
        const LanguageList list = BuiltinLanguageList(std::string(l.listName));
        std::vector<std::string> keys;
        for (const auto& [key, text] : list.extras) {
            keys.push_back(key);
            SCOPED_TRACE(std::string(l.name) + " " + key);
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(markers(text), markers(english.extra(key)));
        }
        std::vector<std::string> englishKeys;
        for (const auto& entry : english.extras)
            englishKeys.push_back(entry.first);
        // The loop above sees just the keys a translation has. Comparing the whole key lists also
        // finds the ones it lacks.
        EXPECT_EQ(keys, englishKeys) << l.name;
    }
    // A list without any keyed texts of its own falls back to the English ones.
    LanguageList bare;
    EXPECT_EQ(bare.extra("overview.close"), "Close");
}

TEST(LanguageList, UnknownListIsAnError) { EXPECT_THROW(BuiltinLanguageList("Klingon"), Error); }

} // namespace
} // namespace limner
