/*
 * Drives the application's windows through the interface languages and compares what their
 * controls show with the built-in language lists. The fixture builds a fresh set of windows for
 * each test, and a language is switched as a user would do it, by triggering an action of the main
 * window. Helpers then read texts back from controls found by object name, and the expected text
 * comes from BuiltinLanguageList, by line number or, for some texts, by key. The chosen language
 * stays in the windows until the next switch, so the order of the switches within a test matters.
 * The two longest tests repeat one set of checks after every switch.
 */
#include "startup/Languages.h"

#include "app/main/WindowTestSupport.h"
#include "main/PictureExporter.h"
#include "parameters/StyleListBox.h"
#include "session/Languages.h"
#include "startup/AppWindows.h"
#include "startup/StartUp.h"
#include "widgets/PicturePane.h"
#include "widgets/ToolPanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

// Every window as start-up makes them, the main window shown.
class Languages : public ::testing::Test {
protected:
    // `main` and `dialogs` only borrow: the main window belongs to `windows`, and the scripted
    // dialogs belong to the main window once SetUp has handed them over. Neither pointer may be
    // deleted here.
    AppWindows windows;
    MainWindow* main = nullptr;
    ScriptedDialogs* dialogs = nullptr;

    // The raw pointer to the dialogs is taken before the move, since the unique_ptr is empty
    // afterwards and the tests still need to queue answers and read the questions. The firstShow
    // hook is replaced before show(), because later would be too late for the first showing.
    void SetUp() override {
        CreateWindows(windows, {});
        main = windows.main.get();
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs = d.get();
        main->setDialogs(std::move(d));
        main->hooks().firstShow = [] {};
        main->show();
        Spin();
    }
    // Hides the windows that tests open beside the main one while they still exist, as the
    // fixture's members are destroyed only after TearDown. Hiding a window that was never shown
    // does nothing, so tests that open none need no special case.
    void TearDown() override {
        for (QWidget* w : std::initializer_list<QWidget*>{windows.frame.get(), windows.text.get(),
                                                          windows.drawingParameters.get(), windows.retouch.get()})
            w->hide();
    }
    // The argument is the action's object name, not its caption, so the same call works whatever
    // language is showing.
    void choose(const char* menuItem) { main->action(QString::fromLatin1(menuItem))->trigger(); }
    QString caption(const char* name) { return main->action(QString::fromLatin1(name))->text(); }
    const QStringList& styleRows() { return windows.drawingParameters->styleList()->texts(); }
};

// fromStdString reads the bytes as UTF-8, which lets the Greek, Cyrillic and Arabic texts of the
// lists be compared with what Qt shows.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// What a control shows: a command's caption, a label's or button's text, a group's title.
QString TextOf(QWidget* window, const char* name) {
    // Actions are looked up first, so where an action and another object share a name the action's
    // caption is returned. Only then are the other kinds of control tried.
    const QString n = QString::fromLatin1(name);
    if (auto* a = window->findChild<QAction*>(n))
        return a->text();
    QObject* o = window->findChild<QObject*>(n);
    if (auto* l = qobject_cast<QLabel*>(o))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(o))
        return g->title();
    // qobject_cast passes null through, so an unknown name also ends here. The placeholder fits no
    // translation, and the failed comparison then names the control instead of the test crashing.
    return QStringLiteral("<no control %1>").arg(n);
}

// Reads one entry of a combo box, list or menu, counted from 0. A combo box gives an empty text
// for an index it does not have, but the list and menu branches dereference the entry, so there
// the index must exist.
QString ItemOf(QWidget* window, const char* name, int index) {
    QObject* o = window->findChild<QObject*>(QString::fromLatin1(name));
    if (auto* c = qobject_cast<QComboBox*>(o))
        return c->itemText(index);
    if (auto* l = qobject_cast<QListWidget*>(o))
        return l->item(index)->text();
    if (auto* m = qobject_cast<QMenu*>(o))
        return m->actions().value(index)->text();
    return QStringLiteral("<no list %1>").arg(QString::fromLatin1(name));
}

// Whether a text is a pattern ("%1 of %2 styles rendered.") with numbers put in.
bool FitsPattern(const QString& shown, const QString& pattern) {
    // The fixed pieces are escaped one by one before joining; escaping the finished expression
    // would also turn \d+ into literal text. "%1 of %2 styles rendered." splits into an empty
    // piece, " of " and " styles rendered.", so "12 of 33 styles rendered." fits while "12 of many
    // styles rendered." does not.
    QStringList pieces;
    for (const QString& piece : pattern.split(QRegularExpression(QStringLiteral("%[12]"))))
        pieces << QRegularExpression::escape(piece);
    const QString expression = pieces.join(QStringLiteral("\\d+"));
    // Anchoring makes the whole text count: a fitting part with leftover words before or after it
    // is no match.
    return QRegularExpression(QRegularExpression::anchoredPattern(expression)).match(shown).hasMatch();
}

// One place where a text of the list shows; `prefix`: the control shows more after it.
struct Shown {
    // `line` is the index into a LanguageList and `where` serves the failure message. `text` is a
    // function rather than a stored string because one check is read again after every language
    // switch, so whatever it captures must live as long as the list of checks.
    QString where;
    int line;
    std::function<QString()> text;
    bool prefix = false;
};

} // namespace

// The entries do not follow the interface language, so the same list must appear at the start and
// after a switch to German. The comparison is exact, down to the ampersands and the trailing space
// of one entry.
TEST_F(Languages, MenuListsTheTwentyLanguagesUntranslated) {
    const QStringList expected = {
        QStringLiteral("中文"),       QStringLiteral("&Afrikaans"),        QStringLiteral("العربية"),
        QStringLiteral("&Český"),     QStringLiteral("&Deutsch"),          QStringLiteral("Ελληνικά"),
        QStringLiteral("&English"),   QStringLiteral("Español"),           QStringLiteral("&Français"),
        QStringLiteral("&Italiano"),  QStringLiteral("&Latviešu valoda"),  QStringLiteral("&Magyar"),
        QStringLiteral("&Nederlands "), QStringLiteral("&Polski"),         QStringLiteral("Română"),
        QStringLiteral("&Русский"),   QStringLiteral("Serbian"),           QStringLiteral("&Suomen"),
        QStringLiteral("Svenska"),    QStringLiteral("&Türkçe")};
    auto* menu = main->findChild<QMenu*>(QStringLiteral("Changelangage1"));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->menuAction()->isEnabled());
    auto captions = [menu] {
        QStringList list;
        for (QAction* a : menu->actions())
            list << a->text();
        return list;
    };
    EXPECT_EQ(captions(), expected);

    choose("Deutsch1");
    EXPECT_EQ(main->state().languageName, "German");
    EXPECT_EQ(caption("File1"), Q(BuiltinLanguageList("German")[0]));
    EXPECT_EQ(captions(), expected);
    choose("Franais1");
    EXPECT_EQ(main->state().languageName, "French");
    EXPECT_EQ(caption("File1"), Q(BuiltinLanguageList("French")[0]));
    // Each checked action adds 1, so a sum of 1 together with the tick on French shows that the
    // earlier German tick was cleared.
    int checked = 0;
    for (QAction* a : menu->actions())
        checked += a->isChecked();
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(main->action(QStringLiteral("Franais1"))->isChecked());
}

TEST_F(Languages, LocaleChoosesTheFirstLanguageOnly) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // The territory does not have to match a particular country: es_MX gives Spanish and ar_EG
    // gives Arab. pt_BR and C match no language of the menu and end at English.
    for (const Case& c : {Case{"de_DE", "German"}, Case{"es_MX", "Spanish"}, Case{"en_US", "English"},
                          Case{"ar_EG", "Arab"}, Case{"zh_TW", "Chinese"}, Case{"sr_RS", "Serbian"},
                          Case{"pt_BR", "English"}, Case{"C", "English"}}) {
        // A fresh state for each case is essential, because a state that already names a language
        // is left alone, as the Italian case below shows.
        MainState state;
        ChooseLanguageFromLocale(state, QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(state.languageName, c.language) << c.locale;
    }
    MainState chosen;
    chosen.languageName = "Italian";
    ChooseLanguageFromLocale(chosen, QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(chosen.languageName, "Italian");

    // A name no language has (a hand-edited settings file) changes nothing.
    choose("Polska1");
    // The name is written straight into the state, past the menu. Polish was chosen first so that
    // "nothing changes" can be told apart from a fall back to English, and the unknown name itself
    // must also survive in the state.
    main->state().languageName = "Klingon";
    ApplyStoredLanguage(windows);
    EXPECT_EQ(caption("File1"), Q(BuiltinLanguageList("Polish")[0]));
    EXPECT_EQ(main->state().languageName, "Klingon");
}

TEST_F(Languages, ArabicMirrorsTheMainWindowAndTheNextLanguageRestoresIt) {
    choose("Arab1");
    EXPECT_EQ(main->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(main->mainMenu1()->isRightToLeft());
    EXPECT_TRUE(main->mainMenu2()->isRightToLeft());
    EXPECT_TRUE(main->action(QStringLiteral("Arab1"))->isChecked());
    EXPECT_EQ(windows.drawingParameters->layoutDirection(), Qt::LeftToRight); // only the main window

    // Greek reads left to right, so this shows that a switch puts the direction back itself;
    // otherwise the mirroring from Arabic would remain.
    choose("Greek1");
    EXPECT_EQ(main->layoutDirection(), Qt::LeftToRight);
    EXPECT_FALSE(main->mainMenu1()->isRightToLeft());
    EXPECT_FALSE(main->mainMenu2()->isRightToLeft());
}

TEST_F(Languages, StyleRowsAreRebuiltFromTheirBaseRowInEveryLanguage) {
    choose("Deutsch1");
    const LanguageList german = BuiltinLanguageList("German");
    const QString stem = Q(german[82]).chopped(1);
    EXPECT_EQ(styleRows().at(5), stem + QLatin1Char('4'));
    EXPECT_EQ(styleRows().at(6), stem + QLatin1Char('5'));
    EXPECT_EQ(styleRows().at(25), Q(german[206]) + QStringLiteral(" 2"));

    // Going back from German shows that the numbered rows are made from the new language's base
    // text and not from the row as it stood. The literals check this independently of the lists.
    choose("English1");
    EXPECT_EQ(styleRows().at(5), QStringLiteral("Pencil sketch 4"));
    EXPECT_EQ(styleRows().at(6), QStringLiteral("Pencil sketch 5"));
    EXPECT_EQ(styleRows().at(9), QStringLiteral("Pen & Ink sketch 2"));
    EXPECT_EQ(styleRows().at(25), QStringLiteral("Emergence 2"));

    // A style chosen afterwards shows its captions in the language of the moment.
    choose("N2");
    const LanguageList russian = BuiltinLanguageList("Russian");
    windows.drawingParameters->clickRow(18); // Painting 8: captions 65, 66, 67, 47, 200
    EXPECT_EQ(windows.drawingParameters->styleName(), Q(russian[199]));
    // The loop runs to kSlotCount, so this array needs an entry for each slot, in the order of the
    // caption labels.
    const int lines[] = {65, 66, 67, 47, 200};
    for (int k = 0; k < kSlotCount; ++k)
        EXPECT_EQ(windows.drawingParameters->captionLabel(k)->text(), Q(russian[lines[k]])) << k;
}

// Qt's own buttons and dialogs speak the interface language where Qt has its texts.
TEST_F(Languages, QtOwnButtonsFollowTheLanguage) {
    // The order matters for Greek, where Qt's untranslated "Cancel" is expected: coming after
    // German, it also shows that "Abbrechen" does not linger.
    const std::pair<const char*, const char*> cases[] = {
        {"Franais1", "Annuler"}, {"Deutsch1", "Abbrechen"}, {"Greek1", "Cancel"}, {"N2", "Отмена"}, {"English1", "Cancel"}};
    for (const auto& [item, cancel] : cases) {
        choose(item);
        // A new box is built after each switch, so its standard buttons take their texts from the
        // translation in force at that moment.
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QString::fromUtf8(cancel)) << item;
    }
}

TEST_F(Languages, StoredQuestionsAreAskedInTheLanguage) {
    choose("svenska1");
    const LanguageList swedish = BuiltinLanguageList("Swedish");
    // The busy flag is set by hand so that the question about stopping can be tested without a
    // rendering, and it is cleared again before the save below.
    main->renderState().busy = true;
    main->askToStop();
    main->renderState().busy = false;
    ASSERT_FALSE(dialogs->questions.isEmpty());
    EXPECT_EQ(dialogs->questions.last(), Q(swedish[168]));

    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("kept.jpg"));
    // Opening for writing creates an empty file, so the save meets a name that already exists. The
    // temporary QFile closes it at the end of the statement.
    QFile(existing).open(QIODevice::WriteOnly);
    dialogs->saveAnswers.push_back(UserDialogs::SaveChoice{existing, 1});
    // Answers must be queued before the call that asks, since the question is put and answered
    // inside save(). The answer false declines, and only the question's wording is checked.
    dialogs->questionAnswers.push_back(false);
    main->exporter().save();
    EXPECT_EQ(dialogs->questions.last(), Q(swedish[166]));

    dialogs->questionAnswers.push_back(false);
    windows.script->findChild<QAction*>(QStringLiteral("Newscript1"))->trigger();
    EXPECT_EQ(dialogs->questions.last(), Q(swedish[225]));
}

// Every control the languages write, checked in every language with some dialogs open: a text
// left behind (a missed mapping) or taken from the wrong line shows here.
TEST_F(Languages, EveryLanguageReachesEveryMappedControl) {
    windows.frame->show();
    windows.text->show();
    windows.retouch->show();
    windows.drawingParameters->show();
    Spin();

    std::vector<Shown> checks;
    // These three helpers only record checks; nothing is read from a control until the language
    // loop runs. `name` is kept as a bare pointer, so it must be a literal or a string that
    // outlives `checks`.
    auto text = [&checks](QWidget* window, const char* name, int line, bool prefix = false) {
        checks.push_back({QString::fromLatin1(name), line, [window, name] { return TextOf(window, name); }, prefix});
    };
    auto item = [&checks](QWidget* window, const char* name, int index, int line) {
        checks.push_back({QStringLiteral("%1 item %2").arg(QString::fromLatin1(name)).arg(index), line,
                          [window, name, index] { return ItemOf(window, name, index); }});
    };
    auto title = [&checks](QWidget* window, int line) {
        checks.push_back({window->objectName(), line, [window] { return window->windowTitle(); }});
    };

    // The main window: menus, tool-bar hints, pop-up menus and the drawing's hint.
    const std::pair<const char*, int> menus[] = {
        {"Script1", 208}, {"File1", 0}, {"Openpicture1", 1}, {"Savepicture1", 2}, {"Saveinprogress1", 2},
        {"EnregistrerenfonddcranWindows1", 3}, {"Imprimer1", 4}, {"Quit1", 5}, {"Changelangage1", 6},
        {"Edit1", 7}, {"Changewindowstyle1", 8}, {"Redimensionnerlimagesource1", 9}, {"Rotateright1", 10},
        {"Rotateleft1", 11}, {"Annuler1", 12}, {"Rtablir1", 13}, {"Copierledessindanslepressepapier1", 14},
        {"Colleruneimagedepuislepressepapier1", 15}, {"ModifySourceImage1", 16}, {"Automaticcontrast1", 17},
        {"Canceloperation1", 18}, {"Batchprocessing1", 19}, {"Sketchit1", 20}, {"Ajoutdetexte1", 21},
        {"About1", 22}, {"About2", 23}, {"Aideenligne1", 24}, {"Swap1", 217}, {"Unpetitcaf1", 29},
        {"Remerciements1", 169}, {"Checkforupdate", 180}};
    for (const auto& [name, line] : menus)
        text(main, name, line);
    const int iconLines[ToolPanel::kIconCount] = {1, 2, 14, 15, 12, 13, 28, 16, 20, 21, 4, 23, 24, 29, 30, 31, 32};
    for (int n = 1; n <= ToolPanel::kIconCount; ++n)
        checks.push_back({QStringLiteral("icon%1").arg(n), iconLines[n - 1],
                          [this, n] { return main->toolPanel()->iconHint(n); }});
    item(main, "PopupMenu1", 0, 1);
    item(main, "PopupMenu1", 1, 15);
    item(main, "PopupMenu2", 0, 2);
    item(main, "PopupMenu2", 1, 14);
    item(main, "PopupMenu2", 2, 217);
    checks.push_back({QStringLiteral("Image2 hint"), 26, [this] { return main->drawingPane()->picture()->toolTip(); }});

    // The about box.
    QWidget* about = windows.about.get();
    title(about, 23);
    checks.push_back({QStringLiteral("about Label1 hint"), 41,
                      [about] { return about->findChild<QLabel*>(QStringLiteral("Label1"))->toolTip(); }});

    // The drawing-parameters dialog (style 0 chosen: its captions are lines 43 ... 47).
    QWidget* parameters = windows.drawingParameters.get();
    title(parameters, 42);
    const std::pair<const char*, int> parameterTexts[] = {
        {"Label1", 43}, {"Label2", 44}, {"Label4", 45}, {"Label8", 46}, {"Label16", 47}, {"Label10", 75},
        {"Label11", 76}, {"Label13", 78}, {"Label14", 79}, {"SpeedButton1", 80}, {"Loadparameters1", 111},
        {"Saveparameters1", 112}, {"Resetparameters1", 113}, {"spSkinButton1", 176}, {"spSkinButton2", 177},
        {"Button4", 203}};
    for (const auto& [name, line] : parameterTexts)
        text(parameters, name, line);
    // The label shows more after its translated caption, so only the beginning is compared.
    text(parameters, "Label12", 77, true);
    checks.push_back({QStringLiteral("Edit1"), 82, [parameters] {
                          return parameters->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text();
                      }});
    // Indexed by list row. The value -1 marks rows 5, 6, 9 and 25, which are numbered variants
    // without a line of their own; they are skipped here and covered by the test of the rebuilt
    // rows.
    const int rowLines[kListRowCount] = {81, 82,  83, 84, 85, -1, -1, 86,  87,  -1,  88,  89,  90,  91, 92, 93, 94,
                                         95, 199, 96, 97, 98, 99, 100, 206, -1, 230, 101, 102, 103, 104, 105, 106};
    for (int row = 0; row < kListRowCount; ++row)
        if (rowLines[row] >= 0)
            checks.push_back({QStringLiteral("ListBox1 row %1").arg(row), rowLines[row],
                              [this, row] { return styleRows().at(row); }});
    for (int i = 0; i < 3; ++i)
        item(parameters, "ComboBox2", i, 108 + i);
    checks.push_back({QStringLiteral("ComboBox2 text"), 107, [parameters] {
                          return parameters->findChild<QComboBox*>(QStringLiteral("ComboBox2"))->placeholderText();
                      }});

    // The frame, print preview, donation, text, resize, retouch and credits windows.
    QWidget* frame = windows.frame.get();
    title(frame, 115);
    // Spelling out the pair in the first entry fixes the element type as const char* and int, and
    // the bare braces after it are converted to that type.
    for (const auto& [name, line] : {std::pair{"Label1", 116}, {"Label3", 117}, {"Label4", 118}, {"Label2", 119},
                                     {"Label5", 120}})
        text(frame, name, line);
    for (int i = 0; i < 5; ++i)
        item(frame, "ComboBox1", i, 121 + i);
    QWidget* print = windows.printPreview.get();
    title(print, 126);
    for (const auto& [name, line] : {std::pair{"Label6", 127}, {"Label1", 128}, {"Button3", 137},
                                     {"RadioButton4", 129}, {"RadioButton5", 130}, {"GroupBox1", 131},
                                     {"RadioButton1", 132}, {"RadioButton2", 133}, {"RadioButton3", 134},
                                     {"RadioGroup1", 190}})
        text(print, name, line);
    QWidget* donation = windows.donation.get();
    title(donation, 135);
    text(donation, "Label1", 136);
    text(donation, "Button1", 137);
    for (int i = 0; i < 7; ++i)
        item(donation, "ListBox2", i, 183 + i);
    QWidget* textDialog = windows.text.get();
    title(textDialog, 138);
    for (const auto& [name, line] : {std::pair{"Label1", 139}, {"BitBtn1", 140}, {"BitBtn2", 141},
                                     {"CheckBox1", 152}, {"Button3", 137}})
        text(textDialog, name, line);
    for (int i = 0; i < 10; ++i)
        item(textDialog, "ComboBox1", i, 142 + i);
    QWidget* resize = windows.resize.get();
    title(resize, 153);
    for (const auto& [name, line] : {std::pair{"Label1", 154}, {"Label2", 155}, {"CheckBox1", 156},
                                     {"CheckBox2", 157}, {"Button2", 137}})
        text(resize, name, line);
    QWidget* retouch = windows.retouch.get();
    title(retouch, 158);
    for (const auto& [name, line] : {std::pair{"Label7", 159}, {"Label8", 160}, {"Label9", 161}, {"Label10", 162},
                                     {"Label11", 163}, {"Button3", 164}, {"Button1", 137}, {"Button2", 165}})
        text(retouch, name, line);
    QWidget* credits = windows.credits.get();
    title(credits, 169);
    const int creditLines[18] = {172, 178, 179, 170, 171, 173, 174, 191, 196, 192, 198, 193, 202, 201, 204, 205,
                                 175, 229};
    // The recorded checks keep only the c_str() pointers and read them later in the language loop.
    // The built names therefore need storage that outlives `checks`, which a temporary string
    // would not give.
    static const std::array<std::string, 18> creditNames = [] {
        std::array<std::string, 18> names;
        for (int n = 0; n < 18; ++n)
            names[std::size_t(n)] = "Label" + std::to_string(n + 1);
        return names;
    }();
    for (int n = 0; n < 18; ++n)
        text(credits, creditNames[std::size_t(n)].c_str(), creditLines[n], true);

    // The batch and script windows.
    QWidget* batch = windows.batch.get();
    title(batch, 36);
    for (const auto& [name, line] : {std::pair{"Label1", 33}, {"Label2", 34}, {"CheckBox1", 35}, {"Button1", 37},
                                     {"Button4", 38}, {"Button5", 39}})
        text(batch, name, line);
    QWidget* script = windows.script.get();
    title(script, 208);
    for (const auto& [name, line] :
         {std::pair{"Addcurrenteffect1", 212}, {"Storeleftpanelimage1", 213}, {"Storerightpanelimage1", 214},
          {"Retrievestoredimagetoleftpanel1", 215}, {"Retrievestoredimagetorightpanel1", 216},
          {"Swapleftandrightimages1", 217}, {"Restoresourceimage1", 218}, {"Resizesourceimage1", 219},
          {"Resizerightpanelimage1", 220}, {"Rotateright1", 221}, {"Rotateleft1", 222}, {"Automaticcontrast1", 17},
          {"Deleteline1", 223}, {"Insertline1", 224}, {"Newscript1", 209}, {"Loadscript1", 210},
          {"Savescript1", 211}, {"SpeedButton1", 227}})
        text(script, name, line);
    checks.push_back({QStringLiteral("script cell 0, 0"), 226, [this] { return Q(windows.script->table().cell(0, 0)); }});

    // Commands and windows whose texts are kept by key, the overview's caption and the estimate
    // beside "Draw!" (a pattern around the number) included.
    QWidget* overview = windows.styleOverview.get();
    // With `pattern` set, the shown text has numbers in place of the placeholders and goes through
    // FitsPattern; otherwise it must equal the text exactly.
    struct Keyed {
        const char* key;
        std::function<QString()> text;
        bool pattern = false;
    };
    const std::vector<Keyed> keyed = {
        {"parameters.menu", [parameters] { return parameters->findChild<QMenu*>(QStringLiteral("Parameters1"))->title(); }},
        {"parameters.load_from_picture", [parameters] { return TextOf(parameters, "Loadparametersfrompicture1"); }},
        {"parameters.estimate_seconds", [this] { return windows.drawingParameters->estimateLabel()->text(); }, true},
        {"main.style_overview", [this] { return caption("Styleoverview1"); }},
        {"overview.title", [overview] { return overview->windowTitle(); }},
        {"overview.save", [overview] { return TextOf(overview, "SaveSheetButton"); }},
        {"overview.close", [overview] { return TextOf(overview, "CloseOverviewButton"); }},
        {"overview.partial", [overview] { return TextOf(overview, "OverviewCaption"); }, true},
        {"donation.button", [this] { return windows.donation->dollarPicture()->caption(); }},
    };
    // The estimate may not be there yet when the dialog has opened, so events are processed until
    // its label has text. An empty label would fit no pattern, and the assertion stops the test
    // here rather than failing in every language.
    ASSERT_TRUE(SpinUntil([this] { return !windows.drawingParameters->estimateLabel()->text().isEmpty(); }, 10000));

    const LanguageList& english = EnglishLanguageList();
    // Round the menu, ending in English again.
    std::vector<const InterfaceLanguage*> order;
    // English is held back to the end. It is then reached by a real switch from another language,
    // so a control that does not change back is caught.
    for (const InterfaceLanguage& l : InterfaceLanguages())
        if (l.name != "English")
            order.push_back(&l);
    order.push_back(FindInterfaceLanguage("English"));
    for (const InterfaceLanguage* l : order) {
        // The std::string supplies a terminated copy for c_str(), and the temporary lives until
        // choose() has returned.
        choose(std::string(l->menuItem).c_str());
        const LanguageList texts = BuiltinLanguageList(std::string(l->listName));
        int differing = 0;
        for (const Shown& c : checks) {
            const QString expected = Q(texts[c.line]);
            const QString shown = c.text();
            // Counts the checks whose expected text differs from English. If a list were merely a
            // copy of the English one, every comparison could pass without showing that anything
            // was translated; more than half must differ, so 7 checks would need at least 4.
            differing += texts[c.line] != english[c.line];
            if (c.prefix)
                EXPECT_TRUE(shown.startsWith(expected)) << l->name << ": " << c.where.toStdString() << " shows "
                                                         << shown.toStdString();
            else
                EXPECT_EQ(shown, expected) << l->name << ": " << c.where.toStdString() << " (line " << c.line << ")";
        }
        if (l->name != "English") {
            EXPECT_GT(differing, int(checks.size()) / 2) << l->name; // the list really is another language
        }
        for (const Keyed& k : keyed) {
            const QString expected = Q(texts.extra(k.key));
            const QString shown = k.text();
            // The time estimate may be phrased in seconds or in minutes depending on how long it
            // is, so either pattern is accepted for that key. The key is wrapped in a string_view
            // so that characters, not pointers, are compared.
            if (k.pattern)
                EXPECT_TRUE(FitsPattern(shown, expected) ||
                            (std::string_view(k.key) == "parameters.estimate_seconds" &&
                             FitsPattern(shown, Q(texts.extra("parameters.estimate_minutes")))))
                    << l->name << ": " << k.key << " shows " << shown.toStdString();
            else
                EXPECT_EQ(shown, expected) << l->name << ": " << k.key;
        }
    }
}

// A longer translation is never cut off: in every language every caption fits its control, the
// slider captions of every style included.
TEST_F(Languages, EveryTextFitsItsControlInEveryLanguage) {
    const std::vector<QWidget*> windowList = {
        windows.drawingParameters.get(), windows.frame.get(), windows.printPreview.get(), windows.donation.get(),
        windows.text.get(), windows.resize.get(), windows.retouch.get(), windows.about.get(), windows.credits.get(),
        windows.batch.get(), windows.script.get()};
    for (QWidget* w : windowList)
        w->show();
    Spin();
    // Gives the width a control needs for its text, or 0 when there is nothing to measure, which
    // then passes for any width. Labels that wrap, are empty or hold a picture count as 0, because
    // their one-line text width says nothing about the fit.
    auto needed = [](QWidget* c) -> int {
        if (auto* l = qobject_cast<QLabel*>(c))
            return l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull() ? 0 : l->sizeHint().width();
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            return b->text().isEmpty() ? 0 : b->sizeHint().width();
        if (auto* g = qobject_cast<QGroupBox*>(c))
            return g->fontMetrics().horizontalAdvance(g->title()) + 20;
        // The column hint leaves out the frame, so both sides are added: a hint of 150 with a
        // frame width of 1 needs 152.
        if (auto* list = qobject_cast<QListWidget*>(c))
            return list->count() ? list->sizeHintForColumn(0) + 2 * list->frameWidth() : 0;
        // The widest entry decides, not the current one, since any of them may be chosen later. A
        // combo box without entries needs 0.
        if (auto* combo = qobject_cast<QComboBox*>(c)) {
            int widest = 0;
            for (int i = 0; i < combo->count(); ++i)
                widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)) + 28);
            return widest;
        }
        return 0;
    };
    auto* parameters = windows.drawingParameters.get();
    for (const InterfaceLanguage& l : InterfaceLanguages()) {
        choose(std::string(l.menuItem).c_str());
        parameters->clickRow(17); // a style with the custom-brush buttons
        // isVisibleTo asks whether a control would show along with its window, so controls hidden
        // for the chosen style are left out.
        for (QWidget* w : windowList)
            for (QWidget* c : w->findChildren<QWidget*>())
                if (c->isVisibleTo(w)) {
                    EXPECT_LE(needed(c), c->width())
                        << l.name << ": " << w->objectName().toStdString() << " " << c->objectName().toStdString();
                }
        // Captions of the other styles are measured from the table instead of clicking through
        // each style. All are held against the font and width of the label of slot 0, so this
        // covers the other slots only as far as their labels are no narrower.
        const SliderCaptionTable captions = SliderCaptionTexts(BuiltinLanguageList(std::string(l.listName)));
        QLabel* label = parameters->captionLabel(0);
        for (int style = 0; style < kStyleCount; ++style)
            for (const std::string& caption : captions[std::size_t(style)])
                EXPECT_LE(label->fontMetrics().horizontalAdvance(Q(caption)), label->width())
                    << l.name << " " << caption;
    }
    // TearDown hides just four windows, so those opened here are hidden by the test itself.
    for (QWidget* w : windowList)
        w->hide();
}
