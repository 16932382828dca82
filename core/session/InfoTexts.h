#pragma once

#include <string>

namespace limner {

// The name of a language's list under resources/languages for a LanguageName ("Arab" ->
// "Arabic"); English for "void" and for names no list has.
std::string LanguageListName(const std::string& languageName);

// Who translated the interface, said in the language of the interface: the phrase of
// resources/languages/contributors.txt for that language, else the English one.
std::string ContributorsPhrase(const std::string& languageName);

// The donation window's text in the interface language (English for "void" and unknown names).
// Lines are separated by '\n'.
std::string DonationText(const std::string& languageName);

} // namespace limner
