#pragma once

#include <QLocale>

#include <string>

namespace limner {
struct LanguageList;
struct MainState;
} // namespace limner

namespace limner::app {

struct AppWindows;

// Writes a language's texts into every window and the stored messages; the main window reads
// right to left when LanguageName is a right-to-left language. Open windows change at once.
void ApplyLanguage(AppWindows& windows, const LanguageList& texts);

// A language's menu command: LanguageName := name, its texts everywhere, its menu item checked.
// Returns false, changing nothing, for a name that is no language.
bool SwitchLanguage(AppWindows& windows, const std::string& name);

// ChooseLanguageFromLocale: while no language is chosen ("void"), LanguageName := the language of
// the user's locale (English when it has no list of its own).
void ChooseLanguageFromLocale(MainState& state, const QLocale& locale = QLocale::system());

// ApplyStoredLanguage: the language LanguageName names, as its menu command would switch to it.
// An unknown name changes nothing.
void ApplyStoredLanguage(AppWindows& windows);

// Plugs the language menu and the first idle moment's language choice into the main window.
void AttachLanguages(AppWindows& windows);

} // namespace limner::app
