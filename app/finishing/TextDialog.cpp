/*
 * Runs the "Add text" dialog, whose text is drawn live on the main window's drawing. A change in a
 * control goes straight into the main state's text settings; redraw() then has the overlay draw
 * the text anew, and showScrollPositions() copies the resulting scroll limits and values back to
 * the bars and boxes. That copying would fire the same handlers, so it runs with quiet_ set. The
 * windows are connected by attach(), before which main() returns null. Showing the dialog draws
 * the text, accept() commits it and saves a history step, and hiding it with the text still drawn
 * undoes or forgets it.
 */
#include "finishing/TextDialog.h"

#include "main/MainWindow.h"
#include "parameters/StyleSettings.h"
#include "session/History.h"
#include "session/LanguageList.h"
#include "startup/AppWindows.h"
#include "widgets/PicturePane.h"
#include "widgets/Theme.h"
#include "widgets/UserDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace limner::app {

namespace {

// The main window's commands whose keys would take letters and clipboard keys from the text
// box: paste (Ctrl+V), copy (Ctrl+C), "Rotate left" (L) and "Rotate right" (R).
constexpr const char* kTakenCommands[4] = {"Colleruneimagedepuislepressepapier1",
                                           "Copierledessindanslepressepapier1", "Rotateleft1", "Rotateright1"};

// The index is the number kept in the settings' position field: 0 is the user's own place, 5 is
// "Center", 9 is "Bottom right". applyLanguage() renames the entries by the same index, so the
// order is fixed.
const char* const kPositions[10] = {"User defined position", "Top left",     "Top middle",   "Top right",
                                    "Middle left",           "Center",       "Middle right", "Bottom left",
                                    "Bottom middle",         "Bottom right"};

// A small square of the text's colour for the "Color" button.
QIcon ColourIcon(Colour colour) {
    QPixmap p(14, 14);
    p.fill(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    QPainter painter(&p);
    painter.setPen(QColor(0x20, 0x20, 0x20));
    // A pen one pixel wide draws this rectangle over pixels 0 to 13, the outer edge of the
    // 14-pixel square; a size of 14 would push the right and bottom lines out of the icon.
    painter.drawRect(0, 0, 13, 13);
    return QIcon(p);
}

// A serif "A" for the "Font" button.
QIcon FontIcon() {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(15);
    f.setBold(true);
    painter.setFont(f);
    painter.setPen(QColor(0x4C, 0x9B, 0xE8));
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("A"));
    return QIcon(p);
}

// The face the text is set in as the font list names it: one of its family names with one of
// its style names ("DejaVu Sans Light" is listed as "DejaVu Sans", "ExtraLight").
std::optional<QFont> ListedFace(const TextSettings& t, int size) {
    try {
        const FontFace face = ResolvedFontFace(FontOf(t));
        if (face.emboldened || face.slanted)
            return std::nullopt; // made from another face: no list entry shows it
        for (const std::string& family : face.families) {
            const QString f = QString::fromStdString(family);
            const QStringList listed = QFontDatabase::styles(f);
            for (const std::string& style : face.styles)
                if (listed.contains(QString::fromStdString(style)))
                    return QFontDatabase::font(f, QString::fromStdString(style), size);
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The font dialog's starting font: the listed face the text is set in; otherwise the family's
// own style that matches bold and italic (the weight nearest to regular or bold, then the
// shortest style name). OK without a change keeps the font as it is.
QFont DialogFont(const TextSettings& t) {
    const QString family = QString::fromStdString(t.fontFamily);
    const int size = FontOf(t).pointSize;
    if (std::optional<QFont> listed = ListedFace(t, size)) {
        listed->setPointSize(size);
        listed->setUnderline(t.underline);
        listed->setStrikeOut(t.strikeout);
        return *listed;
    }
    const int target = t.bold ? QFont::Bold : QFont::Normal;
    QString best;
    int bestDistance = 0;
    for (const QString& style : QFontDatabase::styles(family)) {
        if (QFontDatabase::italic(family, style) != t.italic)
            continue;
        const int distance = std::abs(QFontDatabase::weight(family, style) - target);
        // With bold off the target is 400: two upright styles "Book" and "Condensed", both of
        // weight 400, tie at distance 0 and the shorter name, "Book", wins. The isEmpty() test
        // lets the first candidate in, whatever its distance.
        if (best.isEmpty() || distance < bestDistance || (distance == bestDistance && style.size() < best.size())) {
            best = style;
            bestDistance = distance;
        }
    }
    QFont f = best.isEmpty() ? QFont(family, size) : QFontDatabase::font(family, best, size);
    if (best.isEmpty()) {
        f.setBold(t.bold);
        f.setItalic(t.italic);
    }
    f.setPointSize(size);
    f.setUnderline(t.underline);
    f.setStrikeOut(t.strikeout);
    return f;
}

// Colours that were never saved are white.
Colour ShownColour(Colour colour) { return colour > 0xFFFFFF ? kWhite : colour; }

} // namespace

TextDialog::TextDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Add text"));
    setStyleSheet(QStringLiteral("QLabel#Label2 { font-weight: normal; color: palette(window-text); }"));
    buildControls();
    applyLanguage(EnglishLanguageList());
}

// Sets the starting values first and connects the signals last. The handlers write through text(),
// which needs a main window, and there is none until attach() has run.
void TextDialog::buildControls() {
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    label1_ = new QLabel(this);
    named(label1_, "Label1");
    edit1_ = new QLineEdit(QStringLiteral("Limnerhaven"), this);
    named(edit1_, "Edit1");
    edit1_->setMinimumWidth(260);
    label1_->setBuddy(edit1_);

    bitBtn1_ = new QPushButton(this);
    named(bitBtn1_, "BitBtn1");
    bitBtn1_->setIcon(FontIcon());
    bitBtn2_ = new QPushButton(this);
    named(bitBtn2_, "BitBtn2");
    bitBtn2_->setIcon(ColourIcon(kWhite));
    // In a dialog, push buttons are auto-default and Enter in a line edit would click one; with
    // this off here and below, Enter just finishes the editing.
    for (QPushButton* b : {bitBtn1_, bitBtn2_})
        b->setAutoDefault(false);
    comboBox1_ = new QComboBox(this);
    named(comboBox1_, "ComboBox1");
    for (const char* p : kPositions)
        comboBox1_->addItem(QString::fromLatin1(p));
    comboBox1_->setCurrentIndex(9);
    comboBox1_->setSizeAdjustPolicy(QComboBox::AdjustToContents); // every position's name in every language
    checkBox1_ = new QCheckBox(this);
    named(checkBox1_, "CheckBox1");
    checkBox1_->setChecked(true);

    label2_ = new QLabel(QStringLiteral("x ="), this);
    named(label2_, "Label2");
    label3_ = new QLabel(QStringLiteral("y ="), this);
    named(label3_, "Label3");
    edit2_ = new QLineEdit(this);
    named(edit2_, "Edit2");
    edit3_ = new QLineEdit(this);
    named(edit3_, "Edit3");
    scrollBar1_ = new QScrollBar(Qt::Horizontal, this);
    named(scrollBar1_, "ScrollBar1");
    scrollBar2_ = new QScrollBar(Qt::Horizontal, this);
    named(scrollBar2_, "ScrollBar2");
    for (QLineEdit* e : {edit2_, edit3_}) {
        e->setFixedWidth(64);
        // Nine digits at most, 999999999, still fit in a 32-bit int.
        e->setMaxLength(9);
    }
    for (QScrollBar* s : {scrollBar1_, scrollBar2_}) {
        s->setMinimumWidth(220);
        s->setRange(0, 100);
    }

    button1_ = new QPushButton(QStringLiteral("OK"), this);
    named(button1_, "Button1");
    button3_ = new QPushButton(this);
    named(button3_, "Button3");
    button2_ = new QPushButton(QStringLiteral("Close"), this);
    named(button2_, "Button2");
    button2_->hide();
    for (QPushButton* b : {button1_, button2_, button3_})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->addWidget(label1_, 0, 0, 1, 2);
    grid->addWidget(edit1_, 1, 0, 1, 4);
    auto* choices = new QHBoxLayout;
    choices->addWidget(bitBtn1_);
    choices->addWidget(bitBtn2_);
    choices->addWidget(comboBox1_, 1);
    grid->addLayout(choices, 2, 0, 1, 4);
    grid->addWidget(checkBox1_, 3, 0, 1, 4);
    grid->addWidget(label2_, 4, 0);
    grid->addWidget(edit2_, 4, 1);
    grid->addWidget(scrollBar1_, 4, 2, 1, 2);
    grid->addWidget(label3_, 5, 0);
    grid->addWidget(edit3_, 5, 1);
    grid->addWidget(scrollBar2_, 5, 2, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(button1_);
    buttons->addWidget(button3_);
    buttons->addWidget(button2_);
    grid->addLayout(buttons, 6, 0, 1, 4);
    grid->setColumnStretch(2, 1);
    // The dialog follows its layout's size hint and cannot be resized by hand, so it grows and
    // shrinks with the length of the translated texts.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(edit1_, &QLineEdit::textChanged, this, [this](const QString& s) {
        if (quiet_)
            return;
        text().text = s.toStdString();
        redraw();
    });
    connect(bitBtn1_, &QPushButton::clicked, this, [this] { chooseFont(); });
    connect(bitBtn2_, &QPushButton::clicked, this, [this] { chooseColour(); });
    connect(comboBox1_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!quiet_)
            positionChosen(index);
    });
    connect(checkBox1_, &QCheckBox::toggled, this, [this](bool on) {
        if (quiet_)
            return;
        text().shadow = on;
        redraw();
    });
    // actionTriggered comes from the user's own moves and not from setValue(), so
    // showScrollPositions() can set the bars without turning a preset position into a user-defined
    // one.
    for (QScrollBar* s : {scrollBar1_, scrollBar2_}) {
        // A move by the user makes the position user-defined before the value changes.
        connect(s, &QScrollBar::actionTriggered, this, [this] { userPosition(); });
        connect(s, &QScrollBar::valueChanged, this, [this] {
            if (!quiet_)
                scrollChanged();
        });
    }
    connect(edit2_, &QLineEdit::textChanged, this, [this] { boxTyped(edit2_, scrollBar1_); });
    connect(edit3_, &QLineEdit::textChanged, this, [this] { boxTyped(edit3_, scrollBar2_); });
    connect(edit2_, &QLineEdit::editingFinished, this, [this] { boxFinished(edit2_, scrollBar1_); });
    connect(edit3_, &QLineEdit::editingFinished, this, [this] { boxFinished(edit3_, scrollBar2_); });
    connect(button1_, &QPushButton::clicked, this, &TextDialog::accept);
    connect(button2_, &QPushButton::clicked, this, &TextDialog::reject);
    connect(button3_, &QPushButton::clicked, this, &TextDialog::reject);
}

void TextDialog::attach(AppWindows& windows) {
    windows_ = &windows;
    MainWindow* w = main();
    if (!w)
        return;
    w->wireCommand("Ajoutdetexte1", [this] { showCommand(); });
    // A new picture: the kept pixels belong to the old drawing.
    w->hooks().textPlacementReset = [this] { overlay_.Forget(); };
    w->hooks().reopenTextDialog = [this] { showCommand(); };
}

void TextDialog::applyLanguage(const LanguageList& texts) {
    auto q = [&texts](int n) { return QString::fromStdString(texts[n]); };
    setWindowTitle(q(138));
    label1_->setText(q(139));
    bitBtn1_->setText(q(140));
    bitBtn2_->setText(q(141));
    // Texts 142 to 151 name the ten positions in the order of kPositions, so "Center" (i = 5)
    // takes text 147, and 152 follows for the shadow check box. setItemText() keeps the selected
    // entry.
    for (int i = 0; i < 10; ++i)
        comboBox1_->setItemText(i, q(142 + i));
    checkBox1_->setText(q(152));
    button3_->setText(q(137));
}

MainWindow* TextDialog::main() const { return windows_ ? windows_->main.get() : nullptr; }

// Returns the main state's own settings, so an assignment through it is saved at once. It
// dereferences main() unchecked: a main window must exist when it is called.
TextSettings& TextDialog::text() const { return main()->state().text; }

TextOverlay::Placement TextDialog::placement() const {
    const MainState& s = main()->state();
    const bool frame = windows_->drawingParameters && windows_->drawingParameters->settings().addFrame;
    return {s.source.width(), s.source.height(), frame};
}

bool TextDialog::drawingFree() const {
    MainWindow* w = main();
    return w && !w->renderState().busy && !w->state().cropMode;
}

// Callers run this before they draw or commit: with the old pixels still kept, erasing the text
// would paint parts of an earlier drawing into the new one.
void TextDialog::forgetIfReplaced() {
    if (overlay_.drawn() && !overlay_.OnDrawing(main()->state().drawing))
        overlay_.Forget();
}

void TextDialog::showCommand() {
    MainWindow* w = main();
    if (!w || w->renderState().busy)
        return;
    show();
    raise();
    activateWindow();
}

// Runs when the dialog is shown and when its window is activated, so it may find the text already
// drawn. The controls are filled even while a render or a crop holds the drawing; the text itself
// then waits for a later call.
void TextDialog::activationHandler() {
    MainWindow* w = main();
    if (!w)
        return;
    TextSettings& t = text();
    {
        quiet_ = true;
        if (const QString saved = QString::fromStdString(t.text); edit1_->text() != saved)
            edit1_->setText(saved); // the cursor stays where it was when nothing changed
        // A saved position outside 0 to 9 is shown as "Bottom right": both -1 and 12 give index 9.
        comboBox1_->setCurrentIndex(t.position < 0 || t.position > 9 ? 9 : t.position);
        checkBox1_->setChecked(t.shadow);
        bitBtn2_->setIcon(ColourIcon(ShownColour(t.colour)));
        quiet_ = false;
    }
    if (!drawingFree() || !isVisible())
        return;
    try {
        forgetIfReplaced();
        overlay_.Activate(w->state().drawing, placement(), t);
    } catch (const std::exception& e) {
        w->dialogs().showError(this, QString::fromUtf8(e.what()));
    }
    showScrollPositions();
    repaintDrawing();
}

// Handlers change the settings first and then call this. If it returns early, the changed settings
// stay saved for the next drawing of the text.
void TextDialog::redraw() {
    MainWindow* w = main();
    if (!w || !overlay_.live() || !isVisible() || !drawingFree())
        return;
    try {
        // Has to precede the drawn() test: for a replaced drawing the kept state is dropped here,
        // which sends the code into the Activate() branch instead of Redraw().
        forgetIfReplaced();
        Bitmap& drawing = w->state().drawing;
        if (overlay_.drawn())
            overlay_.Redraw(drawing, placement(), text());
        else // the drawing was replaced meanwhile: the text goes onto the new one
            overlay_.Activate(drawing, placement(), text());
    } catch (const std::exception& e) {
        w->dialogs().showError(this, QString::fromUtf8(e.what()));
    }
    showScrollPositions();
    repaintDrawing();
}

void TextDialog::showScrollPositions() {
    const TextScroll s = overlay_.scroll(), lo = overlay_.scrollMinimum(), hi = overlay_.scrollMaximum();
    quiet_ = true;
    // Ranges go in before values, because a scroll bar clamps a value to its current range: with 0
    // to 100 still set, 500 would become 100. A maximum below the minimum collapses the range to
    // one value: 5 and -20 give 5 to 5.
    scrollBar1_->setRange(lo.x, std::max(lo.x, hi.x));
    scrollBar2_->setRange(lo.y, std::max(lo.y, hi.y));
    scrollBar1_->setValue(s.x);
    scrollBar2_->setValue(s.y);
    edit2_->setText(QString::number(scrollBar1_->value()));
    edit3_->setText(QString::number(scrollBar2_->value()));
    quiet_ = false;
    // The scroll positions are what the settings keep, also for the preset positions.
    if (MainWindow* w = main()) {
        w->state().text.userX = scrollBar1_->value();
        w->state().text.userY = scrollBar2_->value();
    }
}

void TextDialog::positionChosen(int index) {
    text().position = index;
    redraw();
}

// Switches to position 0 without redrawing; the caller moves the text afterwards. quiet_ keeps
// positionChosen() from running, which would redraw at the old place before the new one is known.
void TextDialog::userPosition() {
    if (!main() || comboBox1_->currentIndex() == 0)
        return;
    quiet_ = true;
    comboBox1_->setCurrentIndex(0);
    quiet_ = false;
    text().position = 0;
}

// Reached from the bars and, through setValue(), from the boxes. The redraw() at the end leads to
// showScrollPositions(), which sets the same bars again; quiet_ is on there, so the calls do not
// loop.
void TextDialog::scrollChanged() {
    if (!main())
        return;
    overlay_.SetScroll({scrollBar1_->value(), scrollBar2_->value()});
    quiet_ = true;
    edit2_->setText(QString::number(scrollBar1_->value()));
    edit3_->setText(QString::number(scrollBar2_->value()));
    quiet_ = false;
    text().userX = scrollBar1_->value();
    text().userY = scrollBar2_->value();
    redraw();
}

// A typed number takes the path of a moved bar: userPosition(), then setValue(), whose
// valueChanged runs scrollChanged(). If the bar already has that value, no signal comes and
// nothing is redrawn.
void TextDialog::boxTyped(QLineEdit* box, QScrollBar* bar) {
    if (quiet_ || !main())
        return;
    if (box->text().isEmpty())
        return; // cleared to type a new number; restored when left empty
    const std::optional<int> value = TypedBoxValue(box->text().toStdString(), bar->maximum());
    if (!value) {
        // The blocker keeps this setText() from entering boxTyped() again through textChanged.
        // Input that gives no value is replaced by the bar's number, so the last accepted position
        // stays.
        const QSignalBlocker quiet(box);
        box->setText(QString::number(bar->value()));
        return;
    }
    userPosition();
    bar->setValue(*value);
}

// Restores the box when it no longer says what the bar holds: left empty with the bar at 40, it
// shows 40 again.
void TextDialog::boxFinished(QLineEdit* box, QScrollBar* bar) {
    const QString shown = QString::number(bar->value());
    if (box->text() != shown) {
        const QSignalBlocker quiet(box);
        box->setText(shown);
    }
}

void TextDialog::chooseFont() {
    MainWindow* w = main();
    if (!w)
        return;
    TextSettings& t = text();
    if (const std::optional<QFont> chosen = w->dialogs().chooseFont(this, DialogFont(t))) {
        // The font list tells apart same-named families by their foundry, "Family [foundry]";
        // the renderer looks fonts up by family name alone.
        QString family = chosen->family();
        // For "Sans [abc]" the bracket is found at index 4 and the name is cut to "Sans". The > 0
        // test keeps a name that begins with " [" from becoming empty.
        if (const qsizetype bracket = family.lastIndexOf(QLatin1String(" [")); bracket > 0 && family.endsWith(u']'))
            family.truncate(bracket);
        // pointSize() is -1 for a font sized in pixels, and pointSizeF() is then -1 too; the
        // assignment of t.pointSize below keeps the current size for such a result.
        const int points = chosen->pointSize() > 0 ? chosen->pointSize() : qRound(chosen->pointSizeF());
        // The settings are assigned only after ChoiceOfFace() has returned, so a failure there
        // leaves the old font complete.
        try {
            // The face goes to the renderer by the family name that leads to it with bold and
            // italic ("DejaVu Sans", "Condensed Bold" is "DejaVu Sans Condensed" bold); a family
            // it cannot draw with is replaced, and said.
            const FaceChoice face = ChoiceOfFace(family.toStdString(), chosen->styleName().toStdString(),
                                                 chosen->bold(), chosen->italic());
            if (!face.found)
                w->dialogs().showMessage(
                    this, tr("The font \"%1\" cannot be used for the drawing's text: it is written in \"%2\" instead.")
                              .arg(family, QString::fromStdString(face.family)));
            t.fontFamily = face.family;
            t.bold = face.bold;
            t.italic = face.italic;
        } catch (const std::exception& e) {
            w->dialogs().showError(this, QString::fromUtf8(e.what()));
            return;
        }
        t.pointSize = points > 0 ? std::min(points, kMaxTextPointSize) : FontOf(t).pointSize;
        t.underline = chosen->underline();
        t.strikeout = chosen->strikeOut();
    }
    redraw();
}

void TextDialog::chooseColour() {
    MainWindow* w = main();
    if (!w)
        return;
    TextSettings& t = text();
    const Colour now = ShownColour(t.colour);
    if (const std::optional<QColor> chosen =
            w->dialogs().chooseColour(this, QColor(RedOf(now), GreenOf(now), BlueOf(now)))) {
        t.colour = MakeColour(chosen->red(), chosen->green(), chosen->blue());
        bitBtn2_->setIcon(ColourIcon(t.colour));
        redraw();
    }
}

// The order matters: the text is committed before the history step, so that the step contains it,
// and before QDialog::accept(), which hides the dialog, because hideEvent() takes away text that
// the overlay still counts as drawn.
void TextDialog::accept() {
    MainWindow* w = main();
    if (!w || !drawingFree())
        return; // a render or a crop selection has the drawing; OK waits for it
    Bitmap& drawing = w->state().drawing;
    try {
        forgetIfReplaced();
        if (!overlay_.drawn())
            overlay_.Activate(drawing, placement(), text());
        overlay_.Commit(drawing, text());
    } catch (const std::exception& e) {
        // A failed write takes the text off again and leaves the dialog open, with no history
        // step, so the user can change something and retry.
        overlay_.Cancel(drawing);
        w->dialogs().showError(this, QString::fromUtf8(e.what()));
        return;
    }
    repaintDrawing();
    w->saveToHistory(kDrawingStep);
    QDialog::accept();
}

bool TextDialog::textAt(QPoint p) const {
    if (!isVisible() || !overlay_.drawn() || !main())
        return false;
    try {
        const TextSettings& t = text();
        // The added space widens the box a little and makes an empty text measure as one space.
        // dragTextTo() measures the same way, so grabbing and dragging agree on the box.
        const TextExtent e = MeasureText(t.text + " ", FontOf(t));
        // The right and bottom edges are excluded: from textX() 100 with a width of 50, x from 100
        // to 149 hits and 150 misses.
        return p.x() >= overlay_.textX() && p.x() < overlay_.textX() + e.width && p.y() >= overlay_.textY() &&
               p.y() < overlay_.textY() + e.height;
    } catch (const std::exception&) {
        return false;
    }
}

void TextDialog::takeText() {
    if (main() && isVisible())
        userPosition();
}

void TextDialog::dragTextTo(QPoint p) {
    if (!main() || !isVisible())
        return;
    userPosition();
    try {
        const TextSettings& t = text();
        // A box of 60 by 20 dragged to (200, 150) gives scroll x = 200 - 30 + 1 = 171 and y = 150
        // - 10 + 5 = 145. Drawn from (170, 140), it reaches to 230 and 160, with its middle at the
        // point.
        const TextExtent e = MeasureText(t.text + " ", FontOf(t));
        // The text's box centred on the point: it is drawn one pixel left and five up of the
        // scroll position.
        overlay_.SetScroll({p.x() - e.width / 2 + 1, p.y() - e.height / 2 + 5});
    } catch (const std::exception&) {
        return;
    }
    redraw();
}

void TextDialog::repaintDrawing() {
    if (MainWindow* w = main())
        w->drawingPane()->picture()->update();
}

void TextDialog::removeShortcuts() {
    MainWindow* w = main();
    // A second call would store the keys already emptied and lose the real ones for
    // restoreShortcuts().
    if (!w || shortcutsRemoved_)
        return;
    for (int i = 0; i < 4; ++i)
        if (QAction* a = w->action(QString::fromLatin1(kTakenCommands[i]))) {
            removedKeys_[std::size_t(i)] = a->shortcut();
            a->setShortcut(QKeySequence());
        }
    shortcutsRemoved_ = true;
}

void TextDialog::restoreShortcuts() {
    MainWindow* w = main();
    if (!w || !shortcutsRemoved_)
        return;
    for (int i = 0; i < 4; ++i)
        if (QAction* a = w->action(QString::fromLatin1(kTakenCommands[i])))
            a->setShortcut(removedKeys_[std::size_t(i)]);
    shortcutsRemoved_ = false;
}

void TextDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    MainWindow* w = main();
    if (!w)
        return;
    if (!placedOnce_) {
        // Over the source pane, so that the drawing and its text stay in view.
        placedOnce_ = true;
        const QRect m = w->frameGeometry();
        // For a main window from 0 to 899 and a dialog 250 high, the top is 899 - 250 - 60 = 589.
        // A window too low for that puts the dialog at the window's own top instead of above it.
        move(m.left() + 40, std::max(m.top(), m.bottom() - frameGeometry().height() - 60));
    }
    removeShortcuts();
    w->drawingPane()->picture()->setMouseTracking(true); // the cursor shows where the text can be taken
    activationHandler();
}

void TextDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    MainWindow* w = main();
    if (!w)
        return;
    if (overlay_.drawn()) {
        // Cancel or closing: the drawing gets back what was under the text, unless the drawing
        // has been replaced meanwhile (its pixels are not the ones kept).
        if (drawingFree() && overlay_.OnDrawing(w->state().drawing)) {
            overlay_.Cancel(w->state().drawing);
            repaintDrawing();
        } else {
            // Also the path when a render is running or a crop is being chosen: the drawing is not
            // to be touched then, so the kept pixels are dropped unused.
            overlay_.Forget();
        }
    }
    restoreShortcuts();
    MainState& s = w->state();
    s.textDragging = false;
    if (!s.cropMode && !s.manualBrushMode)
        w->drawingPane()->picture()->setCursor(HandCursor());
}

bool TextDialog::event(QEvent* event) {
    // Settings may have changed in other windows meanwhile, so coming back to the dialog reloads
    // the controls and draws the text again.
    if (event->type() == QEvent::WindowActivate && isVisible())
        activationHandler();
    return QDialog::event(event);
}

} // namespace limner::app
