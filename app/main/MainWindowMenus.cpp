// The main window's commands: the two menu bars (the main one and the render menu), the tool
// bar's icons tied to the menu commands, the command boundary that shows a command's error, the
// commands the window wires itself and the two panes' pop-up menus.
#include "main/MainWindow.h"

#include "main/CropController.h"
#include "main/PictureExporter.h"
#include "main/PictureLoader.h"
#include "main/ViewController.h"
#include "main/WebLinks.h"
#include "session/Languages.h"
#include "widgets/PicturePane.h"
#include "widgets/ToolPanel.h"
#include "widgets/UserDialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QStackedLayout>

// The main window's menus, pop-up menus and tool bar, and the commands they run.
namespace limner::app {

// Builds both menu bars as two pages of menus_, a stacked layout, so one shows at a time; showMenu
// turns the page when a render's progress starts and ends. buildToolBar, wireCommand and
// buildPopupMenus look the commands up by the object names given here, so this has to run before
// them, and a name changed here must change there too.
void MainWindow::buildMenus() {
    mainMenu1_ = new QMenuBar;
    mainMenu1_->setObjectName(QStringLiteral("MainMenu1"));
    // A native bar would leave the window on platforms with a shared menu bar at the top of the
    // screen, and the stacked layout could no longer swap the two.
    mainMenu1_->setNativeMenuBar(false);
    mainMenu2_ = new QMenuBar;
    mainMenu2_->setObjectName(QStringLiteral("MainMenu2"));
    mainMenu2_->setNativeMenuBar(false);
    menus_->addWidget(mainMenu1_);
    menus_->addWidget(mainMenu2_);

    auto submenu = [](QMenuBar* bar, QMenu* parentMenu, const char* name, const QString& caption) {
        // A bar takes precedence; parentMenu is used only when bar is null, so one of the two has
        // to be given.
        QMenu* m = bar ? bar->addMenu(caption) : parentMenu->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    // Commands that do not work yet stay disabled until their controllers are plugged in.
    auto item = [this](QWidget* menu, const char* name, const QString& caption, const QKeySequence& keys = {}) {
        // The window owns the action, since addAction on a widget does not take ownership. The
        // menu comes in as a plain QWidget because commands go into drop-down menus and also
        // straight onto the render menu's bar.
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        // The default, an empty sequence, leaves the command without a shortcut.
        a->setShortcut(keys);
        // As a main menu's keys: they work whichever of the program's windows or controls has
        // the focus (a modal dialog still blocks them).
        a->setShortcutContext(Qt::ApplicationShortcut);
        a->setEnabled(false);
        menu->addAction(a);
        return a;
    };
    auto separator = [](QMenu* m) { m->addSeparator(); };

    QMenu* file = submenu(mainMenu1_, nullptr, "File1", tr("File"));
    item(file, "Openpicture1", tr("Open a picture"), QKeySequence(QStringLiteral("Ctrl+O")));
    item(file, "Savepicture1", tr("Save the drawing as\u2026"), QKeySequence(QStringLiteral("Ctrl+S")));
    item(file, "Imprimer1", tr("Print\u2026"), QKeySequence(QStringLiteral("Ctrl+P")));
    separator(file);
    QAction* quit = item(file, "Quit1", tr("Quit"), QKeySequence(QStringLiteral("Ctrl+Q")));
    quit->setEnabled(true);
    // Quitting goes through the window's close, so closeEvent writes the settings before the
    // application ends.
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = submenu(mainMenu1_, nullptr, "Edit1", tr("Edit"));
    item(edit, "Annuler1", tr("Undo"), QKeySequence(QStringLiteral("Ctrl+Z")));
    item(edit, "Rtablir1", tr("Redo"), QKeySequence(QStringLiteral("Ctrl+Alt+Z")));
    separator(edit);
    item(edit, "Copierledessindanslepressepapier1", tr("Copy drawing to clipboard"),
         QKeySequence(QStringLiteral("Ctrl+C")));
    item(edit, "Colleruneimagedepuislepressepapier1", tr("Paste image from clipboard"),
         QKeySequence(QStringLiteral("Ctrl+V")));
    item(edit, "Swap1", tr("Swap left and right images"), QKeySequence(Qt::Key_F12));
    item(edit, "EnregistrerenfonddcranWindows1", tr("Set the drawing as wallpaper"),
         QKeySequence(QStringLiteral("Ctrl+W")));
    separator(edit);
    item(edit, "ModifySourceImage1", tr("Modify source image"), QKeySequence(Qt::Key_F9));
    item(edit, "Redimensionnerlimagesource1", tr("Resize source image..."), QKeySequence(QStringLiteral("Ctrl+R")));
    item(edit, "Rotateright1", tr("Rotate right"), QKeySequence(Qt::Key_R));
    item(edit, "Rotateleft1", tr("Rotate left"), QKeySequence(Qt::Key_L));
    item(edit, "Automaticcontrast1", tr("Automatic contrast and sharpening"), QKeySequence(QStringLiteral("Ctrl+A")));
    separator(edit);
    item(edit, "Sketchit1", tr("Drawing parameters..."), QKeySequence(Qt::Key_F10));
    item(edit, "Styleoverview1", tr("Style overview..."), QKeySequence(Qt::Key_F11));
    item(edit, "Ajoutdetexte1", tr("Add text"), QKeySequence(QStringLiteral("Ctrl+T")));
    item(edit, "Batchprocessing1", tr("Batch processing..."), QKeySequence(QStringLiteral("Ctrl+B")));
    item(edit, "Script1", tr("Script"), QKeySequence(Qt::Key_F5));

    QMenu* help = submenu(mainMenu1_, nullptr, "About1", tr("Help"));
    item(help, "Aideenligne1", tr("Online help"), QKeySequence(Qt::Key_F1));
    item(help, "Checkforupdate", tr("Check for update"));
    separator(help);
    QMenu* languages = submenu(nullptr, help, "Changelangage1", tr("Change language\u2026"));
    // The entry that opens the submenu is turned off as well as the items in it: both have to be
    // enabled before a language can be chosen.
    languages->menuAction()->setEnabled(false);
    // One radio item per language, captioned in its own language whatever the interface speaks.
    auto* languageGroup = new QActionGroup(this);
    for (const InterfaceLanguage& l : InterfaceLanguages()) {
        // Built from pointer and length, so the caption needs no terminating zero.
        const QString caption = QString::fromUtf8(l.caption.data(), qsizetype(l.caption.size()));
        // The temporary string supplies the terminating zero that item() expects. It lives until
        // the call returns, and by then the name has been copied into the action.
        QAction* a = item(languages, std::string(l.menuItem).c_str(), caption);
        a->setCheckable(true);
        languageGroup->addAction(a);
    }
    QMenu* styles = submenu(nullptr, help, "Changewindowstyle1", tr("Change window style"));
    auto* styleGroup = new QActionGroup(this);
    QAction* charcoal = item(styles, "Carbon1", QStringLiteral("Charcoal"));
    QAction* slate = item(styles, "Slate1", QStringLiteral("Slate"));
    // Unlike the languages, the two styles work at once: their handlers below need no controller,
    // so the disabled state from item() is lifted here.
    for (QAction* a : {charcoal, slate}) {
        a->setCheckable(true);
        a->setEnabled(true);
        styleGroup->addAction(a);
    }
    // Setting the check mark does not emit triggered, so this marks the starting style without
    // running setSkin.
    charcoal->setChecked(true);
    connect(charcoal, &QAction::triggered, this, [this] { setSkin(Skin::Charcoal); });
    connect(slate, &QAction::triggered, this, [this] { setSkin(Skin::Slate); });
    separator(help);
    item(help, "Remerciements1", tr("Credits"));
    item(help, "About2", tr("About Limnerhaven"));
    item(help, "Unpetitcaf1", tr("How about a coffee?"));

    // These two commands sit directly on the bar, with no menu to open. They can be reached during
    // a render because its yield callback keeps processing events. askToStop also uses this
    // action's text as the caption of its question.
    QAction* cancel = item(mainMenu2_, "Canceloperation1", tr("Interrupt process (ESC)"));
    cancel->setEnabled(true);
    // The argument true says the request came from the menu: once the question is confirmed,
    // askToStop then also calls the hook that stops a batch after the current file.
    connect(cancel, &QAction::triggered, this, [this] { askToStop(true); });
    item(mainMenu2_, "Saveinprogress1", tr("Save the drawing as\u2026"));

    menus_->setCurrentWidget(mainMenu1_);
}

// Gives the icons the menus' own QAction objects instead of copies, so wireCommand enables and
// connects a command once for both places.
void MainWindow::buildToolBar() {
    const char* const commands[ToolPanel::kIconCount] = {
        "Openpicture1", "Savepicture1", "Copierledessindanslepressepapier1", "Colleruneimagedepuislepressepapier1",
        "Annuler1", "Rtablir1", nullptr, "ModifySourceImage1", "Sketchit1", "Ajoutdetexte1", "Imprimer1", "About2",
        "Aideenligne1", "Unpetitcaf1", nullptr, nullptr, nullptr};
    // Icons count from 1 and the table from 0: icon 9 takes commands[8], Sketchit1. A null entry
    // leaves its icon without an action here; icon 7 gets its own just below.
    for (int n = 1; n <= ToolPanel::kIconCount; ++n)
        if (const char* name = commands[n - 1])
            panel1_->setIconAction(n, action(QString::fromLatin1(name)));
    // Cropping has no menu item, so its action is made here without item() and is therefore
    // enabled from the start.
    auto* cropStart = new QAction(tr("Crop to selection"), this);
    cropStart->setObjectName(QStringLiteral("CropStart"));
    connect(cropStart, &QAction::triggered, this, [this] { crop_->start(); });
    panel1_->setIconAction(7, cropStart);
    // Pressed again, the crop icon is the way out of a selection not yet begun.
    panel1_->setBusyTest([this](int icon) { return renderState_.busy && !(icon == 7 && state_.cropMode); });
}

// Connecting a command is also what enables it. The named action must already exist, and a second
// call for the same name would add a handler beside the first, so both would run.
void MainWindow::wireCommand(const char* name, std::function<void()> command) {
    // Every command ends at this boundary: an error shows its message and leaves the rest alone.
    QAction* a = action(QString::fromLatin1(name));
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, [this, command = std::move(command)] {
        try {
            command();
        } catch (const std::exception& e) {
            // The exception has to stop here because Qt does not support exceptions thrown through
            // its signal delivery. The message text is read as UTF-8.
            dialogs_->showError(this, QString::fromUtf8(e.what()));
        }
    });
}

// Commands not listed here, such as Imprimer1, keep the disabled state from item() until they are
// wired too. The lambdas read loader_, exporter_, view_ and web_ when the command runs, not when
// it is wired.
void MainWindow::wireCommands() {
    auto wire = [this](const char* name, std::function<void()> command) { wireCommand(name, std::move(command)); };
    wire("Openpicture1", [this] { loader_->open(); });
    wire("Savepicture1", [this] { exporter_->save(); });
    wire("Annuler1", [this] { undo(); });
    wire("Rtablir1", [this] { redo(); });
    wire("Copierledessindanslepressepapier1", [this] { exporter_->copy(); });
    wire("Colleruneimagedepuislepressepapier1", [this] { loader_->paste(); });
    wire("Swap1", [this] { exporter_->swap(); });
    wire("EnregistrerenfonddcranWindows1", [this] { exporter_->setAsWallpaper(); });
    wire("Rotateright1", [this] { view_->rotate(90); });
    wire("Rotateleft1", [this] { view_->rotate(-90); });
    wire("Automaticcontrast1", [this] { loader_->automaticContrast(); });
    wire("Sketchit1", [this] { drawingParametersCommand(); });
    // A separate command from Savepicture1 because PictureExporter::save opens no dialog while a
    // render is busy; this one saves the drawing as far as it has got.
    wire("Saveinprogress1", [this] { exporter_->saveInProgress(); });
    wire("Checkforupdate", [this] { web_->checkForUpdate(); });
    wire("Aideenligne1", [this] { web_->onlineHelp(); });
}

// Most entries only pass the click on to the main menu's command, so its error boundary and its
// enabled state hold for the pop-up as well.
void MainWindow::buildPopupMenus() {
    auto entry = [this](QMenu* menu, const char* name, const QString& caption, const char* command) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        QAction* target = action(QString::fromLatin1(command));
        // Triggering a disabled action does nothing, so an entry whose command is not wired yet
        // has no effect even though it looks enabled.
        connect(a, &QAction::triggered, target, &QAction::trigger);
        return a;
    };
    popupMenu1_ = new QMenu(this);
    popupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
    entry(popupMenu1_, "Open1", tr("Open"), "Openpicture1");
    entry(popupMenu1_, "Paste1", tr("Paste"), "Colleruneimagedepuislepressepapier1");
    popupMenu2_ = new QMenu(this);
    popupMenu2_->setObjectName(QStringLiteral("PopupMenu2"));
    QAction* save = popupMenu2_->addAction(tr("Save"));
    save->setObjectName(QStringLiteral("Save1"));
    // Save does not use entry() because it needs a test of its own: during a render the click is
    // dropped before it reaches the command.
    connect(save, &QAction::triggered, this, [this] {
        if (!renderState_.busy)
            action(QStringLiteral("Savepicture1"))->trigger();
    });
    // Copy and swap need no such test here, since PictureExporter checks in both whether it may go
    // on.
    entry(popupMenu2_, "Copy1", tr("Copy"), "Copierledessindanslepressepapier1");
    entry(popupMenu2_, "Useassourceimage1", tr("Swap images"), "Swap1");

    for (auto [pane, menu] : {std::pair{scrollBox1_, popupMenu1_}, std::pair{scrollBox2_, popupMenu2_}}) {
        pane->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(pane, &QWidget::customContextMenuRequested, this, [this, pane, menu](const QPoint& pos) {
            // renderFullSize clears popupsEnabled_ for the length of a render, and a crop
            // selection in progress blocks the menus too. The position arrives in the pane's
            // coordinates, while popup() wants the screen's.
            if (popupsEnabled_ && !state_.cropMode)
                menu->popup(pane->mapToGlobal(pos));
        });
    }
}

} // namespace limner::app
