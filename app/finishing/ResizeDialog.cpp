/*
 * Lets the user choose a new size for the source picture, then has the picture resampled to it.
 * The boxes, bars and check boxes are views of one ResizeForm: a change goes into the form first,
 * and showForm then writes the form's values back to the controls. Each showing starts a new form
 * from the current source, so attach must have run before the window can do its work. On OK,
 * accept takes the target from the form, passes it to the loader, closes the window, and only then
 * asks for a preview and records the history steps.
 */
#include "finishing/ResizeDialog.h"

#include "imaging/Error.h"
#include "main/MainWindow.h"
#include "main/PictureLoader.h"
#include "main/ViewController.h"
#include "platform/QtPictures.h"
#include "session/History.h"
#include "session/LanguageList.h"
#include "startup/AppWindows.h"
#include "widgets/TextFit.h"
#include "widgets/UserDialogs.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>

#include <algorithm>

namespace limner::app {

namespace {

constexpr int kClientWidth = 430;
constexpr int kClientHeight = 150;

QString Text(const LanguageList& texts, int n) { return QString::fromStdString(texts[n]); }

} // namespace

ResizeDialog::ResizeDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Form10"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kClientWidth, kClientHeight);
    setStyleSheet(QStringLiteral("QLabel#Label2 { font-weight: normal; }")); // not the status bar's style
    // A 1 x 1 placeholder: the control handlers and form() dereference form_ unchecked, so it must
    // hold a value before the first showing.
    form_.emplace(1, 1);
    buildControls();
    applyLanguage(EnglishLanguageList());
}

void ResizeDialog::buildControls() {
    // Builds one dimension's line. The box numbers serve as the index into edits_ and, plus one,
    // as the object name, so box 0 is Edit1.
    auto row = [this](int top, QLabel*& caption, const char* captionName, int pixels, int percent,
                      QScrollBar*& bar, const char* barName) {
        caption = new QLabel(this);
        caption->setObjectName(QString::fromLatin1(captionName));
        caption->setGeometry(14, top + 3, 66, 20);
        for (int box : {pixels, percent}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QStringLiteral("Edit%1").arg(box + 1));
            e->setAlignment(Qt::AlignRight);
            e->setGeometry(box == pixels ? 82 : 162, top, box == pixels ? 72 : 46, 24);
            // textEdited comes only from typing, not from setText, so showForm can rewrite the
            // boxes without calling boxEdited again.
            connect(e, &QLineEdit::textEdited, this, [this, box] { boxEdited(ResizeForm::Box(box)); });
            edits_[std::size_t(box)] = e;
        }
        auto* sign = new QLabel(QStringLiteral("%  "), this);
        sign->setGeometry(212, top + 3, 20, 20);
        bar = new QScrollBar(Qt::Horizontal, this);
        bar->setObjectName(QString::fromLatin1(barName));
        bar->setGeometry(236, top + 3, 180, 18);
        // Moves the bar's value from 0 to 1; valueChanged is connected further down, so the form
        // hears nothing of it.
        bar->setMinimum(1);
    };
    row(14, label1_, "Label1", ResizeForm::Width, ResizeForm::WidthPercent, scrollBar1_, "ScrollBar1");
    row(46, label2_, "Label2", ResizeForm::Height, ResizeForm::HeightPercent, scrollBar2_, "ScrollBar2");
    connect(scrollBar1_, &QScrollBar::valueChanged, this, [this](int v) {
        form_->widthBarMoved(v);
        showForm();
    });
    connect(scrollBar2_, &QScrollBar::valueChanged, this, [this](int v) {
        form_->heightBarMoved(v);
        showForm();
    });

    checkBox1_ = new QCheckBox(this);
    checkBox1_->setObjectName(QStringLiteral("CheckBox1"));
    checkBox1_->setGeometry(14, 80, 190, 22);
    connect(checkBox1_, &QCheckBox::clicked, this, [this](bool checked) {
        form_->setKeepRatio(checked);
        if (checked)
            scrollBar1_->setFocus();
        showForm();
    });
    checkBox2_ = new QCheckBox(this);
    checkBox2_->setObjectName(QStringLiteral("CheckBox2"));
    checkBox2_->setGeometry(214, 80, 190, 22);
    connect(checkBox2_, &QCheckBox::clicked, this, [this](bool checked) {
        const QSize desk = desktopSize();
        form_->setDesktopSize(checked, desk.width(), desk.height());
        showForm();
    });

    button1_ = new QPushButton(QStringLiteral("OK"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    // Starting places only, 430 - 14 - 200 - 10 = 206 for OK; placeControls sets the final ones
    // from the caption widths.
    button1_->setGeometry(kClientWidth - 14 - 2 * 100 - 10, 112, 100, 28);
    connect(button1_, &QPushButton::clicked, this, [this] { accept(); });
    button2_ = new QPushButton(this);
    button2_->setObjectName(QStringLiteral("Button2"));
    button2_->setGeometry(kClientWidth - 14 - 100, 112, 100, 28);
    connect(button2_, &QPushButton::clicked, this, [this] { reject(); });
    // Enter is OK wherever the focus is: no button takes it for itself.
    for (QPushButton* b : {button1_, button2_})
        b->setAutoDefault(false);
}

void ResizeDialog::applyLanguage(const LanguageList& texts) {
    setWindowTitle(Text(texts, 153));
    label1_->setText(Text(texts, 154));
    label2_->setText(Text(texts, 155));
    checkBox1_->setText(Text(texts, 156));
    checkBox2_->setText(Text(texts, 157));
    button2_->setText(Text(texts, 137));
    placeControls();
}

void ResizeDialog::placeControls() {
    // The two check boxes side by side, each as wide as its caption needs; the window and its
    // buttons follow.
    const int width1 = FittedWidth(checkBox1_, 190);
    const int width2 = FittedWidth(checkBox2_, 190);
    checkBox1_->setGeometry(14, 80, width1, 22);
    checkBox2_->setGeometry(14 + width1 + 10, 80, width2, 22);
    // right() is the last pixel inside the box, hence the + 1. With both boxes at 190 the second
    // starts at 214 and ends at 404, and 26 more gives exactly kClientWidth, so only longer
    // captions widen the window.
    setFixedSize(std::max(kClientWidth, checkBox2_->geometry().right() + 1 + 26), kClientHeight);
    const int cancelWidth = FittedWidth(button2_, 100);
    // Measured from the right edge, so it has to follow setFixedSize. Cancel may grow to the left,
    // and OK moves with it.
    button2_->setGeometry(width() - 14 - cancelWidth, 112, cancelWidth, 28);
    button1_->setGeometry(button2_->x() - 10 - 100, 112, 100, 28);
}

// Keeps only the address, so the AppWindows must outlive the use of this dialog. Until this runs,
// main() is null and the command and OK do nothing.
void ResizeDialog::attach(AppWindows& windows) {
    windows_ = &windows;
    if (MainWindow* w = main())
        w->wireCommand("Redimensionnerlimagesource1", [this] { showCommand(); });
}

MainWindow* ResizeDialog::main() const { return windows_ ? windows_->main.get() : nullptr; }

QSize ResizeDialog::desktopSize() const {
    if (desktop_)
        return *desktop_;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualSize() : QSize();
}

void ResizeDialog::showCommand() {
    MainWindow* w = main();
    if (!w || w->renderState().busy)
        return;
    placeControls(); // in the window style in use now
    // Centred only when hidden, so repeating the command leaves an open window where the user put
    // it.
    if (!isVisible())
        move(w->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    show();
    raise();
    activateWindow();
}

void ResizeDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    MainWindow* w = main();
    if (!w)
        return;
    w->renderState().cancelRequested = true; // a running preview stops
    ProcessPendingEvents();
    // Both windows change the same source, so the retouch window may not stay open beside this
    // one.
    if (windows_->retouch && windows_->retouch->isVisible())
        windows_->retouch->close();
    form_.emplace(w->state().source.width(), w->state().source.height());
    showForm();
    // After showForm, because setText drops a selection. With the text selected, the first digit
    // typed replaces it.
    edits_[ResizeForm::WidthPercent]->setFocus();
    edits_[ResizeForm::WidthPercent]->selectAll();
}

void ResizeDialog::showForm() {
    for (int box = 0; box < 4; ++box) {
        QLineEdit* e = edits_[std::size_t(box)];
        const QString text = QString::fromStdString(form_->text(ResizeForm::Box(box)));
        // setText moves the cursor to the end, so a box that already shows the right text is left
        // alone; the one being typed in keeps its cursor.
        if (e->text() == text)
            continue;
        const bool wasEmpty = e->text().isEmpty();
        e->setText(text);
        if (wasEmpty && e->hasFocus())
            e->selectAll(); // the "0" that stands for an emptied box goes with the next key
    }
    // Without the blockers, setting a maximum or value would emit valueChanged and feed the bar's
    // own clamped number back into the form as if the user had moved it.
    const QSignalBlocker quiet1(scrollBar1_), quiet2(scrollBar2_), quiet3(checkBox1_), quiet4(checkBox2_);
    // Maximums before values: a bar clamps setValue to its range, so 1200 against an old maximum
    // of 99 would end up at 99.
    scrollBar1_->setMaximum(form_->widthBarMaximum());
    scrollBar2_->setMaximum(form_->heightBarMaximum());
    scrollBar1_->setValue(form_->widthBar());
    scrollBar2_->setValue(form_->heightBar());
    // A page is a thirtieth of the range: 3000 gives 100. Below 30 the division gives 0, which the
    // lower limit of 1 corrects.
    scrollBar1_->setPageStep(std::max(1, form_->widthBarMaximum() / 30));
    scrollBar2_->setPageStep(std::max(1, form_->heightBarMaximum() / 30));
    checkBox1_->setChecked(form_->keepRatio());
    checkBox2_->setChecked(form_->desktopSize());
}

void ResizeDialog::boxEdited(ResizeForm::Box box) {
    QLineEdit* e = edits_[std::size_t(box)];
    if (!form_->edited(box, e->text().toStdString())) {
        const int cursor = e->cursorPosition();
        // Puts the cursor back where it was before the refused key. With "123" turned into "1a23"
        // the cursor is at 2 and the text has grown by 1, so it returns to 1. A refused text that
        // is shorter counts as no growth.
        const int grown = e->text().size() - int(form_->text(box).size());
        e->setText(QString::fromStdString(form_->text(box)));
        e->setCursorPosition(std::max(0, cursor - std::max(grown, 0)));
        QToolTip::showText(e->mapToGlobal(QPoint(0, e->height())), tr("Type a whole number: digits 0 to 9 only."),
                           e);
        return;
    }
    showForm();
}

void ResizeDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    // Esc arrives here too, and QDialog turns it into reject().
    QDialog::keyPressEvent(event);
}

void ResizeDialog::accept() {
    MainWindow* w = main();
    if (!w || w->renderState().busy)
        return;
    ResizeTarget target;
    try {
        // Taken before anything is touched, so a size the form refuses leaves the window open and
        // the source unchanged.
        target = form_->target();
    } catch (const Error& e) {
        w->dialogs().showError(this, QString::fromUtf8(e.what()));
        return;
    }
    MainState& s = w->state();
    try {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        w->view().setZoom(100);
        w->view().naturalSize();
        w->loader().resizeSource(target.width, target.height);
        // Override cursors stack, so the success path and the catch each take theirs off; the
        // catch does so before its message opens.
        QGuiApplication::restoreOverrideCursor();
    } catch (const std::exception& e) {
        QGuiApplication::restoreOverrideCursor();
        w->dialogs().showError(this, QString::fromUtf8(e.what()));
        return;
    }
    // The source is already resized here, so the window closes whatever happens next.
    QDialog::accept();
    w->requestPreview({.centre = true, .copyCorner = true, .timerMs = 300});
    w->showInfoLine(QString::fromStdString(s.pictureName + " - " + std::to_string(s.sourceWidth) + "x" +
                                           std::to_string(s.sourceHeight)));
    // A failure here is only reported, over the main window since this one is closed; the resize
    // stands. If the first step throws, the second is not tried.
    try {
        w->saveToHistory(kSourceStep);
        w->saveToHistory(kDrawingStep);
    } catch (const std::exception& e) {
        w->dialogs().showError(w, QString::fromUtf8(e.what()));
    }
}

} // namespace limner::app
