#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace limner {

constexpr int kLanguageLineCount = 232;

// One interface language: its 232 numbered texts, line n being text n (trailing blanks kept).
// Lines that name the product web site hold the placeholder "{site}" (see WithSite).
// The commands and windows that came after the numbered list keep their texts by key
// (resources/languages/extra), "%1", "%2" standing for the values put in.
struct LanguageList {
    std::array<std::string, kLanguageLineCount> lines;
    std::map<std::string, std::string, std::less<>> extras;

    // Text n; an empty text for numbers outside the list.
    const std::string& operator[](int n) const;

    // The text of a key; the English one where this language has none, empty for unknown keys.
    const std::string& extra(std::string_view key) const;
};

// A list built into the program, by its file name under resources/languages ("English",
// "French", ... "Serbian"). Raises limner::Error when there is none or it is not 232 lines long.
LanguageList BuiltinLanguageList(const std::string& listName);

// The English list, loaded once.
const LanguageList& EnglishLanguageList();

// `text` with every "{site}" replaced by the product web site's host.
std::string WithSite(std::string text, const std::string& host);

} // namespace limner
