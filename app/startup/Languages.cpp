#include "startup/Languages.h"

#include "platform/QtPictures.h"
#include "session/Languages.h"
#include "startup/AppWindows.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMenu>
#include <QTranslator>

#include <memory>

namespace limner::app {
namespace {

std::string Code(const QString& code) { return code.toStdString(); }

// Qt's own texts (the buttons of message boxes, the file, colour, font and printer dialogs, the
// names of keys in shortcuts) in the interface language where Qt has them, else in English.
void UseQtTexts(std::string_view locale) {
    // Qt would mirror every window for a right-to-left translation; only the main window reads
    // right to left, and it says so itself.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    static QTranslator* installed = nullptr;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QLocale(QString::fromLatin1(locale.data(), qsizetype(locale.size()))), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get()))
        installed = translator.release();
}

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
    UseQtTexts(language->locale);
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
