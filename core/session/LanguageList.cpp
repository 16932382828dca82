/*
 * Loads the interface texts from files built into the program and looks them up by number or by
 * key. BuiltinLanguageList fills the numbered lines and the keyed extras together; a key that a
 * language lacks is then looked up in the shared English list, which is loaded at its first use.
 */
#include "session/LanguageList.h"

#include "imaging/Error.h"
#include "resources/EmbeddedFiles.h"

#include <string_view>

namespace limner {

namespace {

// "key<TAB>text" lines; the text runs to the end of its line, blanks included.
std::map<std::string, std::string, std::less<>> ExtraTexts(std::string_view text) {
    std::map<std::string, std::string, std::less<>> extras;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t tab = line.find('\t');
        // A line without a tab or with an empty key is passed over, and emplace keeps the first
        // text when a key comes twice.
        if (tab != std::string_view::npos && tab > 0)
            extras.emplace(line.substr(0, tab), line.substr(tab + 1));
    }
    return extras;
}

} // namespace

const std::string& LanguageList::operator[](int n) const {
    static const std::string empty;
    return n >= 0 && n < kLanguageLineCount ? lines[std::size_t(n)] : empty;
}

const std::string& LanguageList::extra(std::string_view key) const {
    static const std::string empty;
    if (const auto found = extras.find(key); found != extras.end())
        return found->second;
    const LanguageList& english = EnglishLanguageList();
    if (&english == this)
        return empty;
    const auto found = english.extras.find(key);
    return found != english.extras.end() ? found->second : empty;
}

LanguageList BuiltinLanguageList(const std::string& listName) {
    const std::string name = "languages/" + listName + ".txt";
    for (const EmbeddedFile& f : EmbeddedFiles()) {
        if (name != f.name)
            continue;
        std::string_view text(reinterpret_cast<const char*>(f.begin), f.size());
        LanguageList list;
        // An empty extras text gives an empty map, so that extra() answers each key from the
        // English list.
        list.extras = ExtraTexts(EmbeddedText("languages/extra/" + listName + ".txt"));
        int n = 0;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            // The check comes before the write, so a line too many raises an error and never lands
            // past the end of the array. A newline after the last line starts no further line,
            // while blank lines in between count.
            if (n == kLanguageLineCount)
                throw Error("the language list '" + listName + "' has more than 232 lines");
            list.lines[std::size_t(n++)] = std::string(text.substr(0, end));
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        }
        if (n != kLanguageLineCount)
            throw Error("the language list '" + listName + "' has " + std::to_string(n) + " lines instead of 232");
        return list;
    }
    throw Error("there is no language list '" + listName + "' in this build");
}

const LanguageList& EnglishLanguageList() {
    static const LanguageList english = BuiltinLanguageList("English");
    return english;
}

std::string WithSite(std::string text, const std::string& host) {
    static constexpr std::string_view kPlaceholder = "{site}";
    // The search resumes behind the inserted host, so a host that itself held the placeholder
    // could not make it loop for ever. With the placeholder at 4 and a host of 11 characters it
    // goes on from 15.
    for (std::size_t at = text.find(kPlaceholder); at != std::string::npos;
         at = text.find(kPlaceholder, at + host.size()))
        text.replace(at, kPlaceholder.size(), host);
    return text;
}

} // namespace limner
