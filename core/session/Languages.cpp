/*
 * Holds the tables that link languages, locales and list lines, and the lookups over them. A
 * system locale becomes a Windows identifier through LocaleIdentifier, and
 * LanguageForLocaleIdentifier turns that into a language name, which FindInterfaceLanguage
 * resolves to its menu entry. The last two functions take a loaded LanguageList and produce the
 * texts of the style list and the slider captions, matching captions by their English wording.
 */
#include "session/Languages.h"

#include <algorithm>
#include <initializer_list>

namespace limner {
namespace {

// The language property of the identifier table below has to repeat the first column exactly,
// "Arab" and not "Arabic", since FindInterfaceLanguage compares whole names.
constexpr std::array<InterfaceLanguage, kInterfaceLanguageCount> kLanguages{{
    {"Chinese", "Chinese1", "中文", "Chinese", "zh_CN"},
    {"Afrikaans", "Afrikaans1", "&Afrikaans", "Afrikaans", "af"},
    {"Arab", "Arab1", "العربية", "Arabic", "ar"},
    {"Czech", "esk1", "&Český", "Czech", "cs"},
    {"German", "Deutsch1", "&Deutsch", "German", "de"},
    {"Greek", "Greek1", "Ελληνικά", "Greek", "el"},
    {"English", "English1", "&English", "English", "en"},
    {"Spanish", "Spanish1", "Español", "Spanish", "es"},
    {"French", "Franais1", "&Français", "French", "fr"},
    {"Italian", "Italiano1", "&Italiano", "Italian", "it"},
    {"Latvian", "Latvian", "&Latviešu valoda", "Latvian", "lv"},
    {"Hungarian", "Hungarian", "&Magyar", "Hungarian", "hu"},
    {"Dutch", "Hollanti1", "&Nederlands ", "Dutch", "nl"},
    {"Polish", "Polska1", "&Polski", "Polish", "pl"},
    {"Romanian", "Romn1", "Română", "Romanian", "ro"},
    {"Russian", "N2", "&Русский", "Russian", "ru"},
    {"Serbian", "Serbian1", "Serbian", "Serbian", "sr"},
    {"Finnish", "Suomen1", "&Suomen", "Finnish", "fi"},
    {"Swedish", "svenska1", "Svenska", "Swedish", "sv"},
    {"Turkish", "Turkish", "&Türkçe", "Turkish", "tr"},
}};

// POSIX locales and the Windows identifiers that stand for them. An entry without a territory is
// the language's main identifier, taken for its territories not listed; its script, when given,
// must match.
struct LocaleEntry {
    std::string_view language, territory, script;
    int identifier;
};

// Among the entries without a territory the order counts, because the first fit is taken: the one
// with a script has to stand before the general one of its language. Were the plain "zh" entry
// first, "Hant" would never be reached.
constexpr LocaleEntry kLocales[] = {
    {"fr", "FR", "", 1036},  {"fr", "BE", "", 2060},  {"fr", "CA", "", 3084},  {"fr", "CH", "", 4108},
    {"fr", "LU", "", 5132},  {"fr", "", "", 1036},

    {"de", "DE", "", 1031},  {"de", "CH", "", 2055},  {"de", "AT", "", 3079},  {"de", "LU", "", 4103},
    {"de", "LI", "", 5127},  {"de", "", "", 1031},

    {"it", "IT", "", 1040},  {"it", "CH", "", 2064},  {"it", "", "", 1040},
    {"cs", "", "", 1029},    {"pl", "", "", 1045},
    {"nl", "NL", "", 1043},  {"nl", "BE", "", 2067},  {"nl", "", "", 1043},
    {"fi", "", "", 1035},
    {"ru", "RU", "", 1049},  {"ru", "MD", "", 2073},  {"ru", "", "", 1049},
    {"ro", "RO", "", 1048},  {"ro", "MD", "", 2072},  {"ro", "", "", 1048},

    {"ar", "SA", "", 1025},  {"ar", "IQ", "", 2049},  {"ar", "EG", "", 3073},  {"ar", "LY", "", 4097},
    {"ar", "DZ", "", 5121},  {"ar", "MA", "", 6145},  {"ar", "TN", "", 7169},  {"ar", "OM", "", 8193},
    {"ar", "YE", "", 9217},  {"ar", "SY", "", 10241}, {"ar", "JO", "", 11265}, {"ar", "LB", "", 12289},
    {"ar", "KW", "", 13313}, {"ar", "AE", "", 14337}, {"ar", "BH", "", 15361}, {"ar", "QA", "", 16385},
    {"ar", "", "", 1025},

    {"es", "ES", "", 3082},  {"es", "MX", "", 2058},  {"es", "GT", "", 4106},  {"es", "CR", "", 5130},
    {"es", "PA", "", 6154},  {"es", "DO", "", 7178},  {"es", "VE", "", 8202},  {"es", "CO", "", 9226},
    {"es", "PE", "", 10250}, {"es", "AR", "", 11274}, {"es", "EC", "", 12298}, {"es", "CL", "", 13322},
    {"es", "UY", "", 14346}, {"es", "PY", "", 15370}, {"es", "BO", "", 16394}, {"es", "SV", "", 17418},
    {"es", "HN", "", 18442}, {"es", "NI", "", 19466}, {"es", "PR", "", 20490}, {"es", "US", "", 21514},
    {"es", "419", "", 22538}, {"es", "", "", 3082},

    {"af", "", "", 1078},
    {"sv", "SE", "", 1053},  {"sv", "FI", "", 2077},  {"sv", "", "", 1053},
    {"el", "", "", 1032},    {"lv", "", "", 1062},    {"hu", "", "", 1038},    {"tr", "", "", 1055},
    {"zh", "CN", "", 2052},  {"zh", "TW", "", 1028},  {"zh", "", "Hant", 1028}, {"zh", "", "", 2052},
    // Serbian by its script: Latin or Cyrillic, in every country that writes it.
    {"sr", "", "Latn", 2074}, {"sr", "", "", 3098},

    {"en", "US", "", 1033},  {"en", "GB", "", 2057},  {"en", "AU", "", 3081},  {"en", "CA", "", 4105},
    {"en", "NZ", "", 5129},  {"en", "IE", "", 6153},  {"en", "ZA", "", 7177},  {"en", "", "", 1033},
};

struct LanguageIdentifiers {
    const char* language;
    std::initializer_list<int> identifiers;
};

// Each identifier that kLocales gives for a language other than English has to appear here too, or
// that locale ends up with the English interface. English needs no row, as it is the answer for
// whatever is not found.
const LanguageIdentifiers kIdentifiers[] = {
    {"French", {1036, 2060, 3084, 4108, 5132}},
    {"German", {1031, 3079, 5127, 4103, 2055}},
    {"Italian", {1040, 2064}},
    {"Czech", {1029}},
    {"Polish", {1045}},
    {"Dutch", {1043, 2067}},
    {"Finnish", {1035}},
    {"Russian", {1049, 2073}},
    {"Romanian", {1048, 2072}},
    {"Arab", {1025, 5121, 15361, 3073, 2049, 11265, 13313, 12289, 4097, 6145, 8193, 16385, 10241, 7169, 14337, 9217}},
    {"Spanish", {3082, 1034, 11274, 16394, 13322, 9226, 5130, 7178, 12298, 17418, 4106, 18442, 22538, 2058, 19466,
                 6154, 15370, 10250, 20490, 21514, 14346, 8202}},
    {"Afrikaans", {1078}},
    {"Swedish", {1053, 2077}},
    {"Greek", {1032}},
    {"Latvian", {1062}},
    {"Hungarian", {1038}},
    {"Turkish", {1055}},
    {"Chinese", {2052, 1028}},
    {"Serbian", {2074, 3098}},
};

// The list line of each style-list row; -1 for the rows built from another row.
constexpr std::array<int, kListRowCount> kRowLines = {81, 82,  83, 84, 85, -1, -1, 86,  87,  -1,  88,
                                                      89, 90,  91, 92, 93, 94, 95, 199, 96,  97,  98,
                                                      99, 100, 206, -1, 230, 101, 102, 103, 104, 105, 106};

// The lines that hold slider captions.
bool IsCaptionLine(int n) { return (n >= 43 && n <= 74) || n == 200 || n == 228 || n == 231; }

} // namespace

// The table is constant and its texts are literals, so the reference here and the pointers from
// FindInterfaceLanguage stay valid for the whole run.
const std::array<InterfaceLanguage, kInterfaceLanguageCount>& InterfaceLanguages() { return kLanguages; }

const InterfaceLanguage* FindInterfaceLanguage(std::string_view name) {
    for (const InterfaceLanguage& l : kLanguages)
        if (l.name == name)
            return &l;
    return nullptr;
}

bool IsRightToLeft(std::string_view languageName) { return languageName == "Arab"; }

int LocaleIdentifier(std::string_view language, std::string_view territory, std::string_view script) {
    // Exact territories go first and ignore the script: "zh" with "TW" gives 1028 whatever the
    // script. Entries without a territory are left out here, since an empty territory would
    // otherwise match them with no look at the script, and "zh" with "Hans" would get the "Hant"
    // identifier.
    for (const LocaleEntry& e : kLocales)
        if (e.language == language && !e.territory.empty() && e.territory == territory)
            return e.identifier;
    // For "zh", "HK", "Hant" no territory fits, so the scripted entry gives 1028; with "Hans" that
    // entry is passed over and the general one gives 2052. Likewise "sr" gives 2074 for "Latn" and
    // 3098 for other scripts or none.
    for (const LocaleEntry& e : kLocales)
        if (e.language == language && e.territory.empty() && (e.script.empty() || e.script == script))
            return e.identifier;
    // No row of kIdentifiers lists 0, so an unknown language leads on to English.
    return 0;
}

std::string LanguageForLocaleIdentifier(int identifier) {
    for (const LanguageIdentifiers& l : kIdentifiers)
        if (std::find(l.identifiers.begin(), l.identifiers.end(), identifier) != l.identifiers.end())
            return l.language;
    return "English";
}

std::vector<std::string> StyleListTexts(const LanguageList& texts) {
    std::vector<std::string> base(kListRowCount);
    for (int row = 0; row < kListRowCount; ++row)
        if (kRowLines[std::size_t(row)] >= 0)
            base[std::size_t(row)] = texts[kRowLines[std::size_t(row)]];
    return ListRowTexts(base);
}

SliderCaptionTable SliderCaptionTexts(const LanguageList& texts) {
    const LanguageList& english = EnglishLanguageList();
    SliderCaptionTable table;
    for (int style = 0; style < kStyleCount; ++style)
        for (int slot = 0; slot < kSlotCount; ++slot) {
            std::string caption = StyleInfoOf(style).slots[std::size_t(slot)].englishCaption;
            // Only caption lines are compared, so that the same word used elsewhere in the list
            // cannot supply its translation; of several equal captions the lowest line wins.
            for (int n = 0; n < kLanguageLineCount; ++n)
                if (IsCaptionLine(n) && english[n] == caption) {
                    // The key is overwritten here, so the search has to end at once; going on
                    // would compare the translated text with the English lines.
                    caption = texts[n];
                    break;
                }
            table[std::size_t(style)][std::size_t(slot)] = caption;
        }
    return table;
}

} // namespace limner
