#pragma once

#include <array>
#include <string>

namespace limner {

constexpr int kLanguageLineCount = 232;

// One interface language: its 232 numbered texts, line n being text n (trailing blanks kept).
// Lines that name the product web site hold the placeholder "{site}" (see WithSite).
struct LanguageList {
    std::array<std::string, kLanguageLineCount> lines;

    // Text n; an empty text for numbers outside the list.
    const std::string& operator[](int n) const;
};

// A list built into the program, by its file name under resources/languages ("English",
// "French", ... "Serbian"). Raises limner::Error when there is none or it is not 232 lines long.
LanguageList BuiltinLanguageList(const std::string& listName);

// The English list, loaded once.
const LanguageList& EnglishLanguageList();

// `text` with every "{site}" replaced by the product web site's host.
std::string WithSite(std::string text, const std::string& host);

} // namespace limner
