/*
 * Checks the table of interface languages and the ways into it: by name, and from a system locale
 * by way of a numeric identifier. It also checks how a language list is turned into the rows of
 * the style list and the captions of the sliders. The German list stands for the translations
 * there, and the English one must reproduce the fixed English texts and the captions in the style
 * catalogue.
 */
#include "session/Languages.h"

#include "session/InfoTexts.h"

#include <gtest/gtest.h>

#include <set>

namespace limner {
namespace {

TEST(Languages, MenuOrderNamesAndListsOfAllTwenty) {
    const auto& languages = InterfaceLanguages();
    EXPECT_EQ(languages.front().name, "Chinese");
    // The menu item, the caption and the name are separate fields: this entry is "Arab1" in the
    // menu but is looked up as "Arab".
    EXPECT_EQ(languages[2].menuItem, "Arab1");
    EXPECT_EQ(languages[2].caption, "العربية");
    EXPECT_EQ(languages.back().name, "Turkish");
    std::set<std::string_view> names, items;
    for (const InterfaceLanguage& l : languages) {
        names.insert(l.name);
        items.insert(l.menuItem);
        EXPECT_NO_THROW(BuiltinLanguageList(std::string(l.listName))) << l.name;
        // The addresses are compared, so the lookup must return this very entry. A second entry
        // with the same name would fail, as the search can return just one of them.
        EXPECT_EQ(FindInterfaceLanguage(l.name), &l);
        EXPECT_EQ(LanguageListName(std::string(l.name)), l.listName);
    }
    // The sets drop duplicates, so a size of 20 means twenty different names and twenty different
    // menu items.
    EXPECT_EQ(names.size(), 20u);
    EXPECT_EQ(items.size(), 20u);
    EXPECT_EQ(FindInterfaceLanguage("english"), nullptr); // names are compared exactly
    EXPECT_EQ(FindInterfaceLanguage("void"), nullptr);
    EXPECT_TRUE(IsRightToLeft("Arab"));
    EXPECT_FALSE(IsRightToLeft("Chinese"));
}

TEST(Languages, LocaleToIdentifierToLanguage) {
    struct Case {
        const char *language, *territory, *script;
        int identifier;
        const char* interfaceLanguage;
    };
    // Each row holds a locale, the identifier expected for it and the language that identifier
    // leads to. The script matters for Serbian: in RS, Cyrillic gives 3098 and Latin 2074, and ME
    // without a script gives 3098. An identifier of 0 means that none was found.
    const Case cases[] = {
        {"en", "US", "Latn", 1033, "English"},
        {"en", "GB", "Latn", 2057, "English"},
        {"es", "MX", "Latn", 2058, "Spanish"},
        {"es", "ES", "Latn", 3082, "Spanish"},
        {"es", "419", "Latn", 22538, "Spanish"},
        {"es", "GQ", "Latn", 3082, "Spanish"},   // a territory without its own identifier
        {"de", "DE", "Latn", 1031, "German"},
        {"de", "AT", "Latn", 3079, "German"},
        {"fr", "CA", "Latn", 3084, "French"},
        {"fr", "MC", "Latn", 1036, "French"},
        {"it", "CH", "Latn", 2064, "Italian"},
        {"nl", "BE", "Latn", 2067, "Dutch"},
        {"sv", "FI", "Latn", 2077, "Swedish"},
        {"ru", "UA", "Cyrl", 1049, "Russian"},
        {"ro", "MD", "Latn", 2072, "Romanian"},
        {"ar", "EG", "Arab", 3073, "Arab"},
        {"ar", "QA", "Arab", 16385, "Arab"},
        {"ar", "SD", "Arab", 1025, "Arab"},
        {"zh", "CN", "Hans", 2052, "Chinese"},
        {"zh", "TW", "Hant", 1028, "Chinese"},
        {"zh", "HK", "Hant", 1028, "Chinese"},
        {"zh", "SG", "Hans", 2052, "Chinese"},
        {"sr", "RS", "Cyrl", 3098, "Serbian"},
        {"sr", "RS", "Latn", 2074, "Serbian"},
        {"sr", "ME", "", 3098, "Serbian"},
        {"cs", "CZ", "Latn", 1029, "Czech"},
        {"pl", "PL", "Latn", 1045, "Polish"},
        {"fi", "FI", "Latn", 1035, "Finnish"},
        {"af", "ZA", "Latn", 1078, "Afrikaans"},
        {"el", "GR", "Grek", 1032, "Greek"},
        {"lv", "LV", "Latn", 1062, "Latvian"},
        {"hu", "HU", "Latn", 1038, "Hungarian"},
        {"tr", "TR", "Latn", 1055, "Turkish"},
        {"pt", "BR", "Latn", 0, "English"},      // no list of its own
        {"C", "", "", 0, "English"},             // the POSIX locale
        {"", "", "", 0, "English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + "_" + c.territory);
        // The two steps are checked apart, with the expected identifier fed to the second, so a
        // failure shows which of them is wrong.
        EXPECT_EQ(LocaleIdentifier(c.language, c.territory, c.script), c.identifier);
        EXPECT_EQ(LanguageForLocaleIdentifier(c.identifier), c.interfaceLanguage);
    }
    // Identifiers straight from the table, including the traditional Spanish sort.
    EXPECT_EQ(LanguageForLocaleIdentifier(1034), "Spanish");
    EXPECT_EQ(LanguageForLocaleIdentifier(5127), "German");
    EXPECT_EQ(LanguageForLocaleIdentifier(6156), "English"); // French (Monaco) is not in it
}

TEST(Languages, StyleRowsAndCaptionsInALanguage) {
    const LanguageList german = BuiltinLanguageList("German");
    const std::vector<std::string> rows = StyleListTexts(german);
    ASSERT_EQ(rows.size(), std::size_t(kListRowCount));
    // Text 82 ends in "1". Without that character it is the stem from which other rows are
    // numbered, so row 5 is the stem with "4" and row 6 the stem with "5".
    const std::string stem = german[82].substr(0, german[82].size() - 1);
    EXPECT_EQ(rows[1], german[82]);
    EXPECT_EQ(rows[5], stem + "4");
    EXPECT_EQ(rows[6], stem + "5");
    EXPECT_EQ(rows[9], german[87].substr(0, german[87].size() - 1) + "2");
    EXPECT_EQ(rows[18], german[199]);
    EXPECT_EQ(rows[24], german[206]);
    // Here the number is added after a blank to the whole text, and nothing is cut off.
    EXPECT_EQ(rows[25], german[206] + " 2");
    EXPECT_EQ(rows[26], german[230]);
    EXPECT_EQ(rows[32], german[106]);
    // The same function run on the English list must give the fixed English rows, which ties the
    // text numbers to the right rows.
    EXPECT_EQ(StyleListTexts(EnglishLanguageList()), EnglishListRowTexts());

    // The table is indexed by style first and by slider slot second.
    const SliderCaptionTable captions = SliderCaptionTexts(german);
    EXPECT_EQ(captions[0][0], german[43]);
    EXPECT_EQ(captions[4][0], german[49]);   // with its trailing blank
    EXPECT_EQ(captions[13][1], german[228]);
    EXPECT_EQ(captions[13][3], "        ");  // eight blanks in every language
    EXPECT_EQ(captions[20][4], german[200]);
    EXPECT_EQ(captions[26][1], german[231]);
    // A slot without a caption gives an empty string, which is not the same as the eight blanks
    // above.
    EXPECT_EQ(captions[1][4], "");
    EXPECT_EQ(captions[14][0], "");
    // Every caption the catalogue names is a caption line of the list.
    const SliderCaptionTable english = SliderCaptionTexts(EnglishLanguageList());
    for (int style = 0; style < kStyleCount; ++style)
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const std::string& e = english[std::size_t(style)][std::size_t(slot)];
            // The catalogue holds the English captions too, so the two sources must agree for
            // every style and slot, blanks included.
            EXPECT_EQ(e, StyleInfoOf(style).slots[std::size_t(slot)].englishCaption);
            // Empty and blank captions are alike in all languages. One with visible text must
            // differ in German, since an equal one would mean that it was not translated.
            if (e.find_first_not_of(' ') != std::string::npos) {
                EXPECT_NE(captions[std::size_t(style)][std::size_t(slot)], e) << style << " " << slot;
            }
        }
}

} // namespace
} // namespace limner
