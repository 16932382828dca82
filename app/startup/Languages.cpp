#include "startup/Languages.h"

#include "platform/QtPictures.h"
#include "session/Languages.h"
#include "startup/AppWindows.h"

#include <QAction>
#include <QMenu>

namespace limner::app {
namespace {

std::string Code(const QString& code) { return code.toStdString(); }

} // namespace

void ApplyLanguage(AppWindows& w, const LanguageList& texts) {
    auto apply = [&texts](auto& window) {
        if (window)
            window->applyLanguage(texts);
    };
    apply(w.main); // its stored messages and reading direction first: other windows read them
    apply(w.batch);
    apply(w.about);
    apply(w.drawingParameters);
    apply(w.frame);
    apply(w.printPreview);
    apply(w.donation);
    apply(w.text);
    apply(w.resize);
    apply(w.retouch);
    apply(w.credits);
    apply(w.script);
    apply(w.manualBrush);
    apply(w.styleOverview);
}

bool SwitchLanguage(AppWindows& w, const std::string& name) {
    const InterfaceLanguage* language = FindInterfaceLanguage(name);
    if (!language || !w.main)
        return false;
    const LanguageList texts = BuiltinLanguageList(std::string(language->listName));
    w.main->state().languageName = name;
    ApplyLanguage(w, texts);
    if (QAction* item = w.main->action(QString::fromLatin1(language->menuItem.data(), language->menuItem.size())))
        item->setChecked(true);
    return true;
}

void ChooseLanguageFromLocale(MainState& state, const QLocale& locale) {
    if (state.languageName != "void")
        return;
    const int identifier = LocaleIdentifier(Code(QLocale::languageToCode(locale.language())),
                                            Code(QLocale::territoryToCode(locale.territory())),
                                            Code(QLocale::scriptToCode(locale.script())));
    state.languageName = LanguageForLocaleIdentifier(identifier);
}

void ApplyStoredLanguage(AppWindows& w) {
    if (w.main)
        SwitchLanguage(w, w.main->state().languageName);
}

void AttachLanguages(AppWindows& w) {
    MainWindow* main = w.main.get();
    if (!main)
        return;
    for (const InterfaceLanguage& l : InterfaceLanguages()) {
        const std::string name(l.name);
        main->wireCommand(std::string(l.menuItem).c_str(), [&w, name] { SwitchLanguage(w, name); });
    }
    main->action(QStringLiteral("Changelangage1"))->setEnabled(true);
    main->hooks().applyLanguage = [&w] {
        ChooseLanguageFromLocale(w.main->state());
        ProcessPendingEvents();
        ApplyStoredLanguage(w);
    };
}

} // namespace limner::app
