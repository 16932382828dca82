#pragma once

#include "parameters/StyleCatalogue.h"
#include "session/LanguageList.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace limner {

// One interface language as the language menu offers it.
struct InterfaceLanguage {
    std::string_view name;     // LanguageName, as the settings file keeps it ("Arab")
    std::string_view menuItem; // its item in the language menu
    std::string_view caption;  // the item's caption, the same in every language
    std::string_view listName; // its list under resources/languages ("Arabic")
    std::string_view locale;   // its locale name ("ar", "zh_CN"), for the platform's own texts
};

constexpr int kInterfaceLanguageCount = 20;

// The twenty languages in the order of the language menu.
const std::array<InterfaceLanguage, kInterfaceLanguageCount>& InterfaceLanguages();

// The language with exactly this name (case matters), or nullptr.
const InterfaceLanguage* FindInterfaceLanguage(std::string_view name);

// Whether a language is read from right to left.
bool IsRightToLeft(std::string_view languageName);

// The Windows locale identifier standing for a locale given by its ISO codes: language "es",
// territory "MX", script "Latn" (territory and script may be empty). A territory the table does
// not list gets its language's main identifier; a language it does not list gets 0.
int LocaleIdentifier(std::string_view language, std::string_view territory, std::string_view script);

// The interface language for a locale identifier: the language whose table lists it, else English.
std::string LanguageForLocaleIdentifier(int identifier);

// The 33 rows of the style list in a language; rows 5, 6, 9 and 25 are built from rows 1, 8, 24.
std::vector<std::string> StyleListTexts(const LanguageList& texts);

// The captions of every style's five sliders in a language. A caption is the language's text of
// the line whose English text the catalogue names; empty and blank captions stay as they are.
using SliderCaptionTable = std::array<std::array<std::string, kSlotCount>, kStyleCount>;
SliderCaptionTable SliderCaptionTexts(const LanguageList& texts);

} // namespace limner
