/*
 * Finds the translator credit and the donation text for an interface language in the embedded text
 * files. Both go through LanguageListName first, because the files use list names and not the
 * LanguageName of the settings, and both fall back to English.
 */
#include "session/InfoTexts.h"

#include "resources/EmbeddedFiles.h"
#include "session/Languages.h"

#include <string_view>

namespace limner {

std::string LanguageListName(const std::string& languageName) {
    const InterfaceLanguage* language = FindInterfaceLanguage(languageName);
    return language ? std::string(language->listName) : "English";
}

std::string ContributorsPhrase(const std::string& languageName) {
    const std::string wanted = LanguageListName(languageName);
    std::string_view text = EmbeddedText("languages/contributors.txt");
    std::string english;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            continue;
        const std::string_view name = line.substr(0, tab), phrase = line.substr(tab + 1);
        if (name == wanted)
            return std::string(phrase);
        // The English phrase is kept while the search goes on, so the fallback works wherever its
        // line stands; without one the result is empty.
        if (name == "English")
            english = phrase;
    }
    return english;
}

std::string DonationText(const std::string& languageName) {
    std::string text(EmbeddedText("languages/donation/" + LanguageListName(languageName) + ".txt"));
    if (text.empty())
        text = EmbeddedText("languages/donation/English.txt");
    // Only line ends at the very end go: "a\r\nb\r\n" becomes "a\r\nb".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace limner
