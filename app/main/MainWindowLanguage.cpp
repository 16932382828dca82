// The main window in the interface language: menus, tool-bar hints, pop-up menus, the drawing's
// hint, the web texts, the stored questions and the reading direction.
#include "main/MainWindow.h"

#include "main/WebLinks.h"
#include "session/Languages.h"
#include "widgets/PicturePane.h"
#include "widgets/ToolPanel.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace limner::app {
namespace {

// Menu commands and the list line of their captions.
struct Caption {
    const char* name;
    int line;
};

constexpr Caption kMenuCaptions[] = {
    {"Script1", 208},
    {"File1", 0},
    {"Openpicture1", 1},
    {"Savepicture1", 2},
    {"Saveinprogress1", 2},
    {"EnregistrerenfonddcranWindows1", 3},
    {"Imprimer1", 4},
    {"Quit1", 5},
    {"Changelangage1", 6},
    {"Edit1", 7},
    {"Changewindowstyle1", 8},
    {"Redimensionnerlimagesource1", 9},
    {"Rotateright1", 10},
    {"Rotateleft1", 11},
    {"Annuler1", 12},
    {"Rtablir1", 13},
    {"Copierledessindanslepressepapier1", 14},
    {"Colleruneimagedepuislepressepapier1", 15},
    {"ModifySourceImage1", 16},
    {"Automaticcontrast1", 17},
    {"Canceloperation1", 18},
    {"Batchprocessing1", 19},
    {"Sketchit1", 20},
    {"Ajoutdetexte1", 21},
    {"About1", 22},
    {"About2", 23},
    {"Aideenligne1", 24},
    {"Swap1", 217},
    {"Unpetitcaf1", 29},
    {"Remerciements1", 169},
    {"Checkforupdate", 180},
};

// Tool-bar icons whose hint is a text of its own (the others show their command's caption).
struct IconHint {
    int icon;
    int line;
};
constexpr IconHint kIconHints[] = {{7, 28}, {14, 29}, {15, 30}, {16, 31}, {17, 32}};

} // namespace

void MainWindow::applyLanguage(const LanguageList& texts) {
    texts_ = texts;
    auto text = [&texts](int n) { return QString::fromStdString(texts[n]); };

    // Mirrored for a right-to-left language: the menu bars, the menus they open and the pop-up
    // menus follow the window.
    setLayoutDirection(IsRightToLeft(state_.languageName) ? Qt::RightToLeft : Qt::LeftToRight);

    for (const Caption& c : kMenuCaptions)
        if (QAction* a = action(QString::fromLatin1(c.name)))
            a->setText(text(c.line));
    for (const IconHint& h : kIconHints)
        panel1_->setIconHint(h.icon, text(h.line));
    if (auto* cropStart = findChild<QAction*>(QStringLiteral("CropStart")))
        cropStart->setText(text(28));
    if (QAction* overview = action(QStringLiteral("Styleoverview1")))
        overview->setText(QString::fromStdString(texts.extra("main.style_overview")));

    auto follow = [this](QMenu* menu, int index, const char* command) {
        const QList<QAction*> items = menu->actions();
        if (index < items.size())
            items.at(index)->setText(action(QString::fromLatin1(command))->text());
    };
    follow(popupMenu1_, 0, "Openpicture1");
    follow(popupMenu1_, 1, "Colleruneimagedepuislepressepapier1");
    follow(popupMenu2_, 0, "Savepicture1");
    follow(popupMenu2_, 1, "Copierledessindanslepressepapier1");
    follow(popupMenu2_, 2, "Swap1");

    if (state_.drawingHintEnabled)
        scrollBox2_->picture()->setToolTip(text(26));
    web_->applyLanguage(texts);
}

} // namespace limner::app
