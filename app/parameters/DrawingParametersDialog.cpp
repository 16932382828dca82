// The drawing-parameters dialog's behaviour: how it attaches to the other windows, the settings
// it hands to a render, the style list and the sliders (values, MAX, captions reset by a double
// click), the finishing options and their dialogs, "Draw!" and Enter, the keys it passes on, and
// where it comes up. The controls are built in DrawingParametersControls.cpp, the preview runs
// in DrawingParametersPreview.cpp and the file commands in DrawingParametersFiles.cpp.
#include "parameters/DrawingParametersDialog.h"

#include "imaging/RenderContext.h"
#include "main/MainWindow.h"
#include "parameters/DialogControls.h"
#include "parameters/StyleListBox.h"
#include "parameters/Textures.h"
#include "platform/QtPictures.h"
#include "startup/AppWindows.h"
#include "widgets/IntervalTimer.h"
#include "widgets/Theme.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>

#include <algorithm>

namespace limner::app {

// The order matters: the list box takes rowTexts_ while the controls are built, and
// resetParameters() needs controls, model and timers. Until attach() is called main() returns
// null, so nothing here reaches the main window.
DrawingParametersDialog::DrawingParametersDialog(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(tr("Drawing parameters"));
    SetOpacity(this, 1); // opaque from its first activation

    for (const std::string& text : EnglishListRowTexts())
        rowTexts_ << QString::fromStdString(text);
    buildControls();
    buildMenu();
    applySkin();
    setAcceptDrops(true); // a drawing dropped here gives its recipe
    applyLanguage(EnglishLanguageList());

    timer1_ = new IntervalTimer(QStringLiteral("Timer1"), [this] { renderPreview(); }, this);
    timer2_ = new IntervalTimer(QStringLiteral("Timer2"), [this] { closeOrDraw(); }, this);
    texturePicture_ = PaperTextureTile(0);
    image2_->showPicture(&image_);

    // A row has to be chosen before resetParameters(), whose applyRow() returns at once when there
    // is none.
    model_.setChosenRow(1);
    edit1_->setText(rowTexts_.at(1));
    resetParameters();

    const QStringList args = QCoreApplication::arguments();
    // With "-silent" as the first argument the dialog isn't centred. Otherwise a 520 pixel wide
    // dialog on a 1920 pixel wide screen starts at 960 - 260 = 700. The first show beside a
    // visible main window replaces this position.
    if (args.size() < 2 || args.at(1) != QLatin1String("-silent")) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect desk = screen->geometry();
            const QSize size = sizeHint();
            move(desk.width() / 2 - size.width() / 2, desk.height() / 2 - size.height() / 2);
        }
    }
}

DrawingParametersDialog::~DrawingParametersDialog() {
    // The hooks set by attach() capture `this`, so they must not stay in a main window that
    // outlives the dialog.
    if (MainWindow* w = main()) {
        w->hooks().preview = nullptr;
        w->hooks().loadParameterFile = nullptr;
        w->hooks().drawingRequest = nullptr;
    }
}

namespace {

// A window that has no controls yet is still to be built: the button that shows it stays disabled.
bool WindowBuilt(const QWidget* window) {
    // Only direct child widgets count, and a null window counts as not built.
    return window && !window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
}

} // namespace

// Called on attaching and on every show by the program, so a window that gets its controls later
// enables its button the next time the dialog appears.
void DrawingParametersDialog::enableFinishingButtons() {
    button2_->setEnabled(windows_ && WindowBuilt(windows_->frame.get()));
    button3_->setEnabled(windows_ && WindowBuilt(windows_->text.get()));
}

// Keeps a pointer without owning it, so `windows` must outlive the dialog. Call it once: a second
// call would connect button4_ again and one click would toggle the brush mode twice.
void DrawingParametersDialog::attach(AppWindows& windows) {
    windows_ = &windows;
    enableFinishingButtons();
    MainWindow* w = main();
    if (!w)
        return;
    w->hooks().preview = [this](const PreviewRequest& r) { previewRequest(r); };
    w->hooks().loadParameterFile = [this](const QString& path) {
        loadParameterFile(path);
        activationHandler();
    };
    connect(button4_, &QPushButton::clicked, this, [this] {
        if (windows_ && windows_->manualBrush)
            windows_->manualBrush->toggleMode();
    });
    w->hooks().drawingRequest = [this] {
        // The model may correct one of the two sizes and returns its slot, or a negative number if
        // none changed. The slider has to follow before settings() runs, because settings() reads
        // the sliders, not the model.
        const int changed = model_.keepSizePairInOrder(currentStyle());
        if (changed >= 0)
            setSliderQuietly(changed, model_.value(currentStyle(), changed));
        return DrawingRequest{settings(), styleName().toStdString()};
    };
}

MainWindow* DrawingParametersDialog::main() const { return windows_ ? windows_->main.get() : nullptr; }

// Decides whether the merge row may be used. Without a main window the answer is false, so the row
// isn't refused before attach().
bool DrawingParametersDialog::sizesDiffer() const {
    MainWindow* w = main();
    if (!w)
        return false;
    const MainState& s = w->state();
    return s.source.width() != s.drawing.width() || s.source.height() != s.drawing.height();
}

bool DrawingParametersDialog::batchVisible() const { return main() && main()->batchVisible(); }

QString DrawingParametersDialog::styleName() const { return edit1_->text(); }

QLabel* DrawingParametersDialog::captionLabel(int slot) const { return captions_[std::size_t(slot)]; }
QLabel* DrawingParametersDialog::valueLabel(int slot) const { return values_[std::size_t(slot)]; }

// Collects the request from the controls as they stand; frame and text details come from the main
// window's state and keep their defaults when there is none.
StyleSettings DrawingParametersDialog::settings() const {
    StyleSettings s;
    s.style = currentStyle();
    for (int k = 0; k < kSlotCount; ++k)
        s.slots[std::size_t(k)] = sliders_[std::size_t(k)]->value();
    s.soften = checkBox2_->isChecked();
    s.texture = checkBox3_->isChecked();
    s.textureIndex = upDown1_->value();
    // A combo box with no choice reports -1, which becomes 0, its first entry.
    s.textureStrength = std::max(comboBox2_->currentIndex(), 0);
    s.texturePicture = texturePicture_;
    s.customBrush = checkBox5_->isChecked();
    if (s.customBrush)
        s.customBrushPicture = customBrush_;
    // These are true only after maxClicked(), while the label reads "MAX". A slider merely dragged
    // to its maximum shows a number and leaves them false.
    s.strokesMax = showsMax_[2];
    s.iterationsMax = showsMax_[1];
    s.addFrame = checkBox1_->isChecked();
    if (MainWindow* w = main())
        s.frame = w->state().frame;
    s.addText = checkBox4_->isChecked();
    if (MainWindow* w = main())
        s.text = w->state().text;
    return s;
}

// ---- the style list ------------------------------------------------------------------------

void DrawingParametersDialog::toggleList() {
    if (listBox1_->isVisible()) {
        listBox1_->hide();
        return;
    }
    // The merge row can't be used when source and drawing differ in size, so the row after it is
    // taken. The text comparison below then notices the change and applies the new row, while an
    // unchanged row opens the list without disturbing the preview.
    if (model_.chosenRow() == kMergeRow && sizesDiffer())
        model_.setChosenRow(kMergeRow + 1);
    const int row = model_.chosenRow();
    if (row >= 0 && edit1_->text() != rowTexts_.at(row)) {
        edit1_->setText(rowTexts_.at(row));
        applyRow();
    }
    listBox1_->open(row);
}

void DrawingParametersDialog::clickRow(int row) {
    // Headers and positions outside the list are ignored, and the list stays open.
    if (row < 0 || row >= kListRowCount || IsHeaderRow(row))
        return;
    if (row == kMergeRow && sizesDiffer())
        row = kMergeRow + 1;
    model_.setChosenRow(row);
    edit1_->setText(rowTexts_.at(row));
    applyRow();
    listBox1_->hide();
}

// Moves the chosen row's style from the model into captions, ranges and sliders, then schedules a
// preview if the dialog is visible. Callers set the model's row or values first.
void DrawingParametersDialog::applyRow() {
    if (model_.chosenRow() < 0)
        return;
    MainWindow* w = main();
    if (w) {
        w->renderState().cancelRequested = true; // a preview in flight stops
        // Other handlers can run inside this call, so the style is read from the model only
        // afterwards.
        ProcessPendingEvents();
    }
    image2_->update();
    model_.applyChosenRow();
    const int style = currentStyle();
    const StyleInfo& info = StyleInfoOf(style);
    // Holds sliderChanged() to updating labels. Otherwise a narrower range could clamp the old
    // style's position, say 200 to 100, and store that 100 as the new style's value.
    applying_ = true;
    const auto& captions = captionTexts_[std::size_t(style)];
    for (int k = 0; k < kSlotCount; ++k)
        captions_[std::size_t(k)]->setText(QString::fromStdString(captions[std::size_t(k)]));
    // Only slots 0 and 1 have a range per style; the other three keep their design range.
    for (int k = 0; k < 2; ++k) {
        const SlotInfo& slot = info.slots[std::size_t(k)];
        sliders_[std::size_t(k)]->setRange(slot.minimum, slot.maximum);
        sliders_[std::size_t(k)]->setTickInterval(slot.tickFrequency);
    }
    for (int k = 0; k < kSlotCount; ++k)
        sliders_[std::size_t(k)]->setValue(model_.value(style, k));
    applying_ = false;
    if (w && isVisible()) {
        // A busy render gets 500 ms to notice the cancellation; otherwise 100 ms is enough.
        if (w->renderState().busy) {
            w->renderState().cancelRequested = true;
            timer1_->setInterval(500);
        } else {
            timer1_->setInterval(100);
        }
    }
}

void DrawingParametersDialog::resetParameters() {
    model_.resetAll();
    applyRow();
}

// ---- sliders -------------------------------------------------------------------------------

void DrawingParametersDialog::sliderChanged(int slot, int value) {
    // Comes before the applying_ check so that the number follows changes made by code too.
    showValue(slot);
    if (applying_)
        return;
    const int style = currentStyle();
    // Stored first because the check below reads slot 3 back from the model. Moving that slider
    // re-enters this method with slot 3, for which the check fails, so it goes no deeper.
    model_.setValue(style, slot, value);
    // Pixelation and coloured dots: the minimum follows a maximum dragged below it.
    if ((style == 10 || style == 11) && slot == 4 && sliders_[3]->value() != model_.value(style, 3))
        sliders_[3]->setValue(model_.value(style, 3));
    // While the left button is down the preview waits for sliderReleased(). Other changes, such as
    // the mouse wheel, schedule it here.
    if (!leftHeld_) {
        if (MainWindow* w = main())
            w->renderState().cancelRequested = true;
        timer1_->setInterval(500);
    }
}

void DrawingParametersDialog::sliderReleased() {
    leftHeld_ = false;
    if (MainWindow* w = main())
        w->renderState().cancelRequested = true;
    timer1_->setInterval(500);
}

// Moves a slider without storing the value or starting a preview; the label still follows. It
// leaves applying_ false, so don't call it in a stretch that relies on the flag staying set.
void DrawingParametersDialog::setSliderQuietly(int slot, int value) {
    applying_ = true;
    sliders_[std::size_t(slot)]->setValue(value);
    applying_ = false;
}

void DrawingParametersDialog::showValue(int slot) {
    showsMax_[std::size_t(slot)] = false;
    values_[std::size_t(slot)]->setText(QString::number(sliders_[std::size_t(slot)]->value()));
    // The badge's place depends on the width of the text just set.
    if (slot == maxSlot_)
        placeMaxImage();
}

void DrawingParametersDialog::maxClicked(int slot) {
    const int maxSlot = StyleInfoOf(currentStyle()).maxSlot;
    if (slot < 0 || slot != maxSlot)
        return;
    QSlider* s = sliders_[std::size_t(slot)];
    // Must come before the label and flag are set: a change of value runs showValue(), which
    // writes the number and clears showsMax_.
    s->setValue(s->maximum());
    values_[std::size_t(slot)]->setText(QStringLiteral("MAX"));
    showsMax_[std::size_t(slot)] = true;
    placeMaxImage();
    if (MainWindow* w = main())
        w->renderState().cancelRequested = true;
    timer1_->setInterval(200);
}

// Resets one slot in the model, then reloads the whole row so that the other sliders show what the
// model now holds.
void DrawingParametersDialog::captionDoubleClicked(int slot) {
    model_.resetSlot(currentStyle(), slot);
    setSliderQuietly(slot, model_.value(currentStyle(), slot));
    applyRow();
}

// ---- finishing options ---------------------------------------------------------------------

void DrawingParametersDialog::finishingChanged() { timer1_->increase(100, 500); }

void DrawingParametersDialog::textureToggled(bool checked) {
    comboBox2_->setEnabled(checked);
    finishingChanged();
}

void DrawingParametersDialog::textureChosen(int index) {
    texturePicture_ = PaperTextureTile(index);
    showTextureCaption();
    timer1_->increase(100, 700);
}

// The strength is kept in textureStrength_, but settings() reads the combo box itself.
void DrawingParametersDialog::strengthChosen(int index) {
    checkBox3_->setChecked(true);
    textureStrength_ = index;
    finishingChanged();
}

void DrawingParametersDialog::showTextureCaption() {
    // Textures count from 0 inside and from 1 on screen: value 0 shows as 1.
    label12_->setText(textureCaption_ + QLatin1Char(' ') + QString::number(upDown1_->value() + 1) +
                      QStringLiteral("  "));
}

// A negative number becomes -1 and one too high becomes the last valid index, so a strength of 5
// is stored as 2.
void DrawingParametersDialog::setSavedTexture(int index, int strength) {
    textureIndex_ = index < 0 ? -1 : std::min(index, kPaperTextureCount - 1);
    textureStrength_ = strength < 0 ? -1 : std::min(strength, 2);
}

void DrawingParametersDialog::openFrameDialog() {
    checkBox1_->setChecked(true);
    openFinishingDialog(windows_ ? windows_->frame.get() : nullptr);
}

void DrawingParametersDialog::openTextDialog() {
    checkBox4_->setChecked(true);
    openFinishingDialog(windows_ ? windows_->text.get() : nullptr);
}

void DrawingParametersDialog::openFinishingDialog(QWidget* dialog) {
    if (!dialog)
        return;
    // With the batch window visible the dialog hides and waits in exec() until the other one
    // closes. steppedAside_ is set for that time to tell this hiding from a real one.
    if (batchVisible()) {
        steppedAside_ = true;
        hide();
        dialog->raise();
        if (auto* modal = qobject_cast<QDialog*>(dialog))
            modal->exec();
        steppedAside_ = false;
        show();
        return;
    }
    dialog->show();
    dialog->raise();
}

// ---- "Draw!" and closing -------------------------------------------------------------------

DrawingParametersDialog::FinishingChoice DrawingParametersDialog::finishingChoice() const {
    // Filled by position: frame, text, texture. The order has to match the struct's fields, not
    // the numbers of the check boxes.
    return {checkBox1_->isChecked(), checkBox4_->isChecked(), checkBox3_->isChecked()};
}

void DrawingParametersDialog::setFinishingChoice(const FinishingChoice& choice) {
    checkBox1_->setChecked(choice.frame);
    checkBox4_->setChecked(choice.text);
    checkBox3_->setChecked(choice.texture);
}

void DrawingParametersDialog::draw() {
    Q_EMIT drawPressed();
    if (batchVisible()) {
        close(); // the batch run uses the chosen style
        return;
    }
    MainWindow* w = main();
    if (!w)
        return;
    w->renderState().cancelRequested = true;
    w->startRenderTimer(400);
    // Hidden, not closed: closeEvent() would refuse while a render is still stopping.
    hide();
    w->raise();
    w->activateWindow();
}

void DrawingParametersDialog::closeOrDraw() {
    timer2_->stop();
    const bool closing = closeRequested_;
    // Cleared before close(), since closeEvent() sets it again and restarts the timer if the
    // render is still busy. That way the attempt repeats every 500 ms until it succeeds.
    closeRequested_ = false;
    if (closing)
        close();
    else
        draw();
}

void DrawingParametersDialog::closeEvent(QCloseEvent* event) {
    MainWindow* w = main();
    if (w && w->renderState().busy) {
        // Closed once the render has stopped.
        w->renderState().cancelRequested = true;
        closeRequested_ = true;
        timer2_->setInterval(500);
        event->ignore();
        return;
    }
    if (w && w->renderState().busyStyle == 22)
        w->renderState().cancelRequested = true;
    if (windows_ && windows_->script && windows_->script->isVisible())
        windows_->script->close();
    listBox1_->hide();
    event->accept();
}

// Enter and Insert are consumed even during a render, when they do nothing; other keys go on to
// the base class.
void DrawingParametersDialog::keyPressEvent(QKeyEvent* event) {
    MainWindow* w = main();
    const bool busy = w && w->renderState().busy;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!busy)
            draw();
        return;
    case Qt::Key_Insert:
        if (!busy)
            insertKey();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void DrawingParametersDialog::insertKey() {
    // The main window's second menu opened at its last entry.
    MainWindow* w = main();
    if (!w)
        return;
    w->raise();
    w->activateWindow();
    QCursor::setPos(w->centralWidget()->mapToGlobal(QPoint(390, 215)));
    QMenuBar* bar = w->mainMenu1();
    const QList<QAction*> menus = bar->actions();
    if (menus.size() < 2 || !menus.at(1)->menu())
        return;
    bar->setActiveAction(menus.at(1));
    QMenu* menu = menus.at(1)->menu();
    const QList<QAction*> entries = menu->actions();
    // Searched from the end so that trailing separators are skipped.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        if (!(*it)->isSeparator()) {
            menu->setActiveAction(*it);
            break;
        }
}

// ---- showing and activation ----------------------------------------------------------------

void DrawingParametersDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window, and needs no new setup.
    if (event->spontaneous())
        return;
    fitBrushButtons(); // in the window style in use now
    enableFinishingButtons();
    MainWindow* w = main();
    if (!placed_ && w && w->isVisible()) {
        placed_ = true; // from then on it comes back where the user left it
        placeBesideMainWindow();
    }
    if (QScreen* screen = this->screen()) {
        const int screenHeight = screen->geometry().height();
        // Keeps 600 pixels below the dialog's top. On a screen 1080 high, y = 700 leaves 380, so
        // it moves up to 480; a screen lower than 600 gives 0.
        if (screenHeight - y() < 600)
            move(x(), std::max(0, screenHeight - 600));
    }
    if (!w)
        return;
    w->renderState().dialogVisible = true;
    // The main window is raised first so that the dialog ends up on top of it.
    w->raise();
    raise();
    if (model_.chosenRow() < 0)
        model_.setChosenRow(1);
    // The sizes may have changed while the dialog was hidden.
    if (model_.chosenRow() == kMergeRow && sizesDiffer()) {
        model_.setChosenRow(kMergeRow + 1);
        edit1_->setText(rowTexts_.at(kMergeRow + 1));
        applyRow();
    }
    if (!w->state().manualBrushMode || currentStyle() == kMergeStyle) {
        copyCrop();
        timer1_->setInterval(500);
    }
    if (!activatedOnce_)
        activationHandler(); // a window manager may activate the dialog late, or never
}

// The caller must have checked that the main window exists.
void DrawingParametersDialog::placeBesideMainWindow() {
    const MainWindow* w = main();
    QScreen* screen = w->screen();
    if (!screen)
        return;
    // Right of the main window when it fits there, else left of it; where neither side has room,
    // at the screen's left edge, over the source pane rather than the drawing.
    const QRect area = screen->availableGeometry();
    const QRect outer = w->frameGeometry();
    // Before the first show the frame may not be known yet, so the size hint plus 2 by 30 pixels
    // for borders and title is the least assumed.
    const QSize size = frameGeometry().size().expandedTo(sizeHint() + QSize(2, 30));
    constexpr int kGap = 6;
    // QRect::right() is the last pixel inside, hence the + 1. A main window at 100 and 1000 wide
    // gives 1106; a 520 wide dialog then needs 1626 pixels, which fits a 1920 wide screen but not
    // a 1366 one.
    int x = outer.right() + 1 + kGap;
    if (x + size.width() > area.right() + 1)
        x = std::max(area.left(), outer.left() - kGap - size.width());
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // doesn't allow; a dialog taller than the area starts at its top.
    const int y = std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    move(x, y);
}

void DrawingParametersDialog::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    listBox1_->hide();
    if (MainWindow* w = main())
        w->renderState().dialogVisible = false;
}

bool DrawingParametersDialog::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        activationHandler();
        break;
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
        // Such events can arrive before buildControls() has made anything to restyle.
        if (image5_)
            applySkin(); // the window style changed
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool DrawingParametersDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit1_ && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            toggleList();
        // Every press is swallowed, whichever button it was, so the line edit never handles one
        // itself.
        return true;
    }
    for (QSlider* s : sliders_) {
        if (watched != s)
            continue;
        // The filter runs before the slider does, so a value change caused by the press itself
        // already counts as part of the drag. The event still goes on to the slider.
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            leftHeld_ = true;
        else if (event->type() == QEvent::MouseButtonRelease &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // The release is the change that schedules the preview; the slider finishes first.
            QTimer::singleShot(0, this, [this] { sliderReleased(); });
        }
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace limner::app
