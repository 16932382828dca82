// The main window: its client area and layout, the pictures and their sizes, the history
// commands, the other windows as commands need them, the window style, the keys it sees first,
// the mouse on the panes, drops, and its start-up stages (first showing, first activation, first
// idle moment, fade-in) and closing. The menus, the render and the texts live beside it.
#include "main/MainWindow.h"

#include "imaging/StrokeAngleTable.h"
#include "main/CropController.h"
#include "main/MainLayout.h"
#include "main/PictureExporter.h"
#include "main/PictureLoader.h"
#include "main/ViewController.h"
#include "main/WebLinks.h"
#include "platform/QtPictures.h"
#include "resources/BuiltinPictures.h"
#include "session/History.h"
#include "session/ZoomMath.h"
#include "startup/AppWindows.h"
#include "widgets/IntervalTimer.h"
#include "widgets/PicturePane.h"
#include "widgets/SplitterBar.h"
#include "widgets/StatusPanel.h"
#include "widgets/ToolPanel.h"
#include "widgets/UserDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QStackedLayout>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <memory>

namespace limner::app {
namespace {

// The client area: the window colour, thin outlines around the panels and panes, and the
// layout whenever its size changes.
class ClientArea : public QWidget {
public:
    using QWidget::QWidget;
    // Both callbacks may be empty. The widget becomes the central widget before the constructor
    // sets them, so events that come earlier must find nothing to call.
    std::function<void()> resized;
    // Asked at each paint, so the outlines follow the controls' present geometry without a stored
    // copy.
    std::function<QList<QRect>()> outlined;

protected:
    void resizeEvent(QResizeEvent*) override {
        if (resized)
            resized();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), WindowColour(CurrentSkin()));
        if (!outlined)
            return;
        p.setPen(OutlineColour());
        // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and
        // height. A pane at x 10 with width 100 fills 10 to 109; adjusted to x 9 and width 101,
        // its outline falls on 9 and 110, just outside the pane, where the child widget cannot
        // paint over it.
        for (const QRect& r : outlined())
            p.drawRect(r.adjusted(-1, -1, 0, 0));
    }
};

// Local files among dropped addresses, in their order.
QStringList DroppedFiles(const QMimeData* data) {
    // Missing data gives an empty list, and web addresses are skipped, so callers need only test
    // for emptiness.
    QStringList files;
    if (data)
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
    return files;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), rng_(ClockSeed()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Limnerhaven - Version 2.50"));
    SetOpacity(this, 1); // fades in at the first idle moment

    auto* menuHolder = new QWidget(this);
    menus_ = new QStackedLayout(menuHolder);
    menus_->setContentsMargins(0, 0, 0, 0);
    buildMenus();
    setMenuWidget(menuHolder);

    auto* client = new ClientArea(this);
    client_ = client;
    setCentralWidget(client_);
    panel1_ = new ToolPanel(client_);
    resizeImage_ = new SplitterBar(client_); // under the panes: they overlap it by a pixel
    scrollBox1_ = new PicturePane(1, client_);
    scrollBox2_ = new PicturePane(2, client_);
    panel2_ = new StatusPanel(client_);
    // Set once all five controls exist, because layoutClient() and the outline list use them
    // without testing for null.
    client->resized = [this] { layoutClient(); };
    client->outlined = [this] {
        return QList<QRect>{panel1_->geometry(), scrollBox2_->geometry(), scrollBox1_->geometry(),
                            panel2_->geometry()};
    };
    buildToolBar();

    // x is measured from the splitter's left edge. A negative x lies over the source pane: with a
    // width of 480 and x = -30 its guide stands at 450. Otherwise the guide is in the drawing pane
    // at x - 8, so x = 20 gives 12. The other pane gets -1, the value both receive on release.
    resizeImage_->dragged = [this](int x) {
        scrollBox1_->background()->setGuideX(x < 0 ? scrollBox1_->width() + x : -1);
        scrollBox2_->background()->setGuideX(x < 0 ? -1 : x - 8);
    };
    resizeImage_->released = [this](int x) {
        scrollBox1_->background()->setGuideX(-1);
        scrollBox2_->background()->setGuideX(-1);
        // The offset is the distance from the middle of the client area leftwards to the
        // splitter's new left edge. For a client 968 wide, a splitter at 480 and x = -30 it is 484
        // - 480 + 30 = 34. After a double click the marker 10000 is found here instead and becomes
        // 0, which drops the earlier offset.
        state_.splitterOffset = state_.splitterOffset == 10000 ? 0 : client_->width() / 2 - resizeImage_->x() - x;
        layoutClient();
    };
    // 10000 is a marker, not a distance. layoutClient() leaves it alone, so it lasts until the
    // next release turns it into 0.
    resizeImage_->doubleClicked = [this] { state_.splitterOffset = 10000; };

    dialogs_ = std::make_unique<QtUserDialogs>();
    // Looks up dialogs_ at each call, so dialogs put in later through setDialogs() are used here
    // too.
    hooks_.confirm = [this](const QString& caption, const QString& text) {
        return dialogs_->askOkCancel(this, caption, text, QMessageBox::Question);
    };
    hooks_.firstShow = [this] { loader_->commandLine(QCoreApplication::arguments()); };

    state_.taskbarProgressAvailable = taskbar_.available();
    idle_ = new IdleWatcher([this] { onIdle(); }, this);
    timer1_ = new IntervalTimer(QStringLiteral("Timer1"), [this] { Timer1Timer(); }, this);

    const BuiltinPictures& pictures = BuiltinPictures::instance();
    state_.source = pictures.samplePhoto();
    state_.drawing = pictures.sampleDrawing();
    // The panes are given the addresses of bitmaps inside state_, and picturesChanged() does not
    // pass them again. New pictures must therefore be assigned into these same members.
    scrollBox1_->picture()->setBitmap(&state_.source);
    scrollBox2_->picture()->setBitmap(&state_.drawing);
    scrollBox1_->picture()->setCursor(HandCursor());
    scrollBox2_->picture()->setCursor(HandCursor());
    // Only the source pane takes drops; eventFilter() handles them on its behalf.
    scrollBox1_->setAcceptDrops(true);
    (void)StrokeAngleTable::instance(); // built once, before any renderer needs it

    view_ = new ViewController(*this);
    loader_ = new PictureLoader(*this);
    exporter_ = new PictureExporter(*this);
    crop_ = new CropController(*this);
    web_ = new WebLinks(*this);
    wireCommands();
    buildPopupMenus();
    // Must follow buildPopupMenus() and the creation of web_, since applyLanguage() uses the
    // pop-up menus and web_ without a null test.
    applyLanguage(EnglishLanguageList());

    recordSizes();
    // The two opening pictures become the first history entries. Undo and redo are then switched
    // off by hand, so that recording them does not count as something the user can take back.
    state_.history.clear();
    saveToHistory(kSourceStep);
    saveToHistory(kDrawingStep);
    state_.history.setUndoAvailable(false);
    state_.history.setRedoAvailable(false);
    syncHistoryControls();

    setMinimumSize(770, 110);
    // The design height is that of the client area alone, so the menu's height is added to it.
    resize(kClientWidth, kClientHeight + menuHolder->sizeHint().height());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    layoutClient();
    picturesChanged();
    // Installed last: from here on eventFilter() is called for the whole application's events and
    // uses the panes and view_ without testing them.
    qApp->installEventFilter(this); // the window sees keys before its controls
}

// Removed before the members are destroyed, so that no event reaches eventFilter() while they are
// going away.
MainWindow::~MainWindow() { qApp->removeEventFilter(this); }

QMenuBar* MainWindow::currentMenu() const { return qobject_cast<QMenuBar*>(menus_->currentWidget()); }

// Gives null for an unknown name. setUndoAvailable(), setRedoAvailable() and setSkin() use the
// result untested, so their commands must have been built before they run.
QAction* MainWindow::action(const QString& name) const {
    for (QAction* a : findChildren<QAction*>(name))
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void MainWindow::layoutClient() {
    const MainLayout l = ComputeMainLayout(client_->width(), client_->height(), state_.splitterOffset, CurrentSkin());
    // The clamped offset is written back, so that a narrow window does not leave a stored value
    // the splitter cannot show. The double-click marker is kept for the release that follows.
    if (state_.splitterOffset != 10000)
        state_.splitterOffset = l.splitterOffset;
    resizeImage_->setGeometry(l.resizeImage);
    panel1_->setGeometry(l.panel1);
    scrollBox2_->setGeometry(l.scrollBox2);
    scrollBox1_->setGeometry(l.scrollBox1);
    // Centring depends on the panes' sizes, so it comes after both have their new geometry.
    CenterImages();
    panel2_->setGeometry(l.panel2);
    // The outlines are painted on the client area beside the controls, so it must be repainted
    // when they move.
    client_->update();
}

void MainWindow::CenterImages() {
    scrollBox1_->centerPicture();
    scrollBox2_->centerPicture();
}

void MainWindow::recordSizes() {
    state_.sourceWidth = state_.source.width();
    state_.sourceHeight = state_.source.height();
    state_.drawingWidth = state_.drawing.width();
    state_.drawingHeight = state_.drawing.height();
}

// Reads the zoom from the tool bar's slider and applies it to both panes. Centring comes last
// because the zoom changes the size at which the pictures are shown.
void MainWindow::picturesChanged() {
    recordSizes();
    const int zoom = panel1_->zoomTrackBar()->value();
    scrollBox1_->picture()->applyZoom(zoom);
    scrollBox2_->picture()->applyZoom(zoom);
    CenterImages();
}

void MainWindow::showPictureInfo() { panel2_->setInfo(QString::fromStdString(state_.pictureInfo())); }

void MainWindow::showInfoLine(const QString& text) { panel2_->setInfo(text); }

void MainWindow::setDialogs(std::unique_ptr<UserDialogs> dialogs) {
    // Null is ignored, which keeps dialogs_ set for dialogs() and the confirm hook, as both
    // dereference it.
    if (dialogs)
        dialogs_ = std::move(dialogs);
}

void MainWindow::saveToHistory(int kind) {
    SaveToHistory(state_, kind);
    syncHistoryControls();
}

// Takes both flags from the history, so call it after each change there; the menu and the tool bar
// then agree.
void MainWindow::syncHistoryControls() {
    setUndoAvailable(state_.history.undoAvailable());
    setRedoAvailable(state_.history.redoAvailable());
}

void MainWindow::undo() {
    // Refused during a render, since stepping through the history replaces the pictures.
    if (renderState_.busy)
        return;
    renderState_.cancelRequested = true;
    showHistoryStep(Undo(state_));
}

void MainWindow::redo() {
    if (renderState_.busy)
        return;
    renderState_.cancelRequested = true;
    showHistoryStep(Redo(state_));
}

// Common end of undo() and redo(). Only a drawing step changes the style name in the status bar;
// both kinds go back to 100 % zoom and ask for a new preview, whose timer is set to 500 ms.
void MainWindow::showHistoryStep(const HistoryStep& step) {
    if (step.kind == kDrawingStep)
        panel2_->setStyleName(QString::fromStdString(state_.drawingStyleName));
    view_->naturalSize();
    showPictureInfo();
    view_->setZoom(100);
    view_->applyZoom(100);
    syncHistoryControls();
    CenterImages();
    requestPreview({.centre = true, .copyCorner = true, .timerMs = 500});
}

bool MainWindow::picturesStill() const { return idle_->renderDepth() == 0 && !state_.cropDragging; }

// windows_ is null until setWindows() is called, and a window in it may be absent too, so this and
// the helpers below test both before use.
void MainWindow::closeManualBrush() {
    if (windows_ && windows_->manualBrush && windows_->manualBrush->isVisible())
        windows_->manualBrush->close();
}

bool MainWindow::textDialogShown() const { return windows_ && windows_->text && windows_->text->isVisible(); }

void MainWindow::closeTextDialog() {
    if (textDialogShown())
        windows_->text->close();
}

bool MainWindow::parametersShown() const {
    return windows_ && windows_->drawingParameters && windows_->drawingParameters->isVisible();
}

void MainWindow::closeParameters() {
    if (parametersShown())
        windows_->drawingParameters->close();
}

void MainWindow::showParameters() {
    if (windows_ && windows_->drawingParameters) {
        windows_->drawingParameters->show();
        windows_->drawingParameters->raise();
    }
}

void MainWindow::requestPreview(const PreviewRequest& request) {
    if (hooks_.preview)
        hooks_.preview(request);
}

void MainWindow::drawingParametersCommand() {
    if (windows_ && windows_->drawingParameters && windows_->drawingParameters->isVisible())
        windows_->drawingParameters->raise();
    // Pending events run before busy is read, because one of them may start a render; testing
    // first could open the dialog on top of it.
    ProcessPendingEvents();
    if (renderState_.busy)
        return;
    closeTextDialog();
    if (batchVisible())
        return;
    showParameters();
    if (windows_ && windows_->drawingParameters)
        windows_->drawingParameters->update();
}

// Clearing the flag makes this last: applyLanguage() sets the tool tip again only while the flag
// is true.
void MainWindow::disableDrawingHint() {
    state_.drawingHintEnabled = false;
    scrollBox2_->picture()->setToolTip(QString());
}

void MainWindow::setUndoAvailable(bool available) {
    action(QStringLiteral("Annuler1"))->setEnabled(available);
    panel1_->setUndoAvailable(available);
}

void MainWindow::setRedoAvailable(bool available) {
    action(QStringLiteral("Rtablir1"))->setEnabled(available);
    panel1_->setRedoAvailable(available);
}

void MainWindow::setSkin(Skin skin) {
    // Comes first because layoutClient() and the client area's painting read CurrentSkin().
    ApplySkin(skin);
    panel1_->showDecorations(skin);
    state_.skinNumber = int(skin);
    action(skin == Skin::Charcoal ? QStringLiteral("Carbon1") : QStringLiteral("Slate1"))->setChecked(true);
    layoutClient(); // the drawing pane's width depends on the style
    scrollBox1_->background()->update();
    scrollBox2_->background()->update();
    keepToolWindowsOnTop();
}

void MainWindow::keepToolWindowsOnTop() {
    if (!windows_)
        return;
    const AppWindows& w = *windows_;
    for (QWidget* window : std::initializer_list<QWidget*>{
             w.batch.get(), w.drawingParameters.get(), w.frame.get(), w.printPreview.get(), w.donation.get(),
             w.text.get(), w.resize.get(), w.retouch.get(), w.credits.get(), w.manualBrush.get(), w.script.get()})
        KeepOnTop(window);
}

bool MainWindow::batchVisible() const { return windows_ && windows_->batch && windows_->batch->isVisible(); }

// True means the key is used up and the focused control never sees it; false passes it on.
bool MainWindow::keyPreview(QKeyEvent* key) {
    const bool keypad = key->modifiers() & Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Escape:
        // Crop mode has first claim on Esc, but not while a selection is being dragged; then the
        // key can only stop a render. With the batch window visible the key is passed on.
        if (state_.cropMode && !state_.cropDragging) {
            crop_->leave(); // the selection not yet begun is given up
            return true;
        }
        if (!renderState_.busy || batchVisible())
            return false;
        askToStop();
        return true;
    case Qt::Key_Insert:
        if (renderState_.busy)
            return false;
        // The window is made almost transparent while the style changes, so the half-finished
        // layout is not seen. Pending events are processed before relayout(), and full opacity,
        // 255, returns last.
        SetOpacity(this, 1);
        setSkin(CurrentSkin() == Skin::Charcoal ? Skin::Slate : Skin::Charcoal);
        QCoreApplication::processEvents();
        relayout();
        SetOpacity(this, 255);
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Minus: {
        // The keypad's + and -, and Ctrl with the main keyboard's + (or =, its unshifted key) and -.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        // Shift is masked out because + often needs it: Ctrl+Shift+= still leaves Ctrl alone and
        // counts. A plain + on the main keyboard leaves no modifier and goes on to a text box. The
        // keypad's + and - count with any modifiers.
        const bool zoomKey = keypad ? key->key() != Qt::Key_Equal : mods == Qt::ControlModifier;
        if (!zoomKey)
            return false;
        // Repeats of a held key do not start the zoom again, yet they are still used up so that no
        // control receives them.
        if (!key->isAutoRepeat())
            view_->zoomKeyPressed(key->key() == Qt::Key_Minus ? kZoomOut : kZoomIn);
        return true;
    }
    default:
        return false;
    }
}

bool MainWindow::keyRelease(QKeyEvent* key) {
    const int k = key->key();
    if (k != Qt::Key_Plus && k != Qt::Key_Minus && k != Qt::Key_Equal)
        return false;
    // A held Ctrl+ zoom ends with its key, whether Ctrl is still down or not.
    if (!(key->modifiers() & Qt::KeypadModifier) && !state_.zoomKeyHeld)
        return false;
    // A held key can send releases marked as auto-repeat. Only the real one ends the zoom.
    if (!key->isAutoRepeat())
        view_->zoomKeyReleased();
    return true;
}

// The keypad flag is dropped so that a keypad key matches the same shortcut as the main one.
// Disabled commands do not count: with Undo disabled, its shortcut stays with the text box.
bool MainWindow::isMenuShortcut(const QKeyEvent* key) const {
    const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    for (const QAction* a : findChildren<QAction*>())
        if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed)
            return true;
    return false;
}

bool MainWindow::pictureEvent(PicturePane* pane, QEvent* event) {
    const bool drawing = pane == scrollBox2_;
    // The manual brush is offered the drawing pane's events before any other handling; what it
    // takes goes no further.
    if (drawing && hooks_.manualBrushMouse && hooks_.manualBrushMouse(event))
        return true;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (drawing)
            disableDrawingHint();
        if (me->button() != Qt::LeftButton)
            return false;
        if (state_.cropMode) {
            crop_->pressed(pane, me->position().toPoint());
            return true;
        }
        if (state_.fullScreenJustClosed || (drawing && (state_.manualBrushMode || state_.cropMode)))
            return false;
        // Text on the drawing has the first claim on a press; the picture gets it only when
        // textPressed() declines.
        if (drawing && view_->textPressed(me->position().toPoint()))
            return true;
        view_->picturePressed(pane);
        return true;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        // A crop drag takes the move first, then the text, then the picture. Hovering is reported
        // for the drawing in each case, and the event is passed on.
        if (state_.cropDragging)
            crop_->moved(me->position().toPoint());
        else if (!view_->textMoved(me->position().toPoint()))
            view_->pictureMoved();
        if (drawing)
            view_->drawingHovered(me->position().toPoint());
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton)
            return false;
        // The same order of claims as in the move: crop, text, picture. One release therefore ends
        // only one of them.
        if (state_.cropDragging) {
            crop_->released(me->position().toPoint());
            return true;
        }
        if (view_->textReleased())
            return true;
        view_->pictureReleased(pane);
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (drawing)
            disableDrawingHint();
        // Qt sends a double click in place of the second press, so picturePressed() is not called
        // for it.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !state_.cropMode) {
            view_->fullScreen(pane);
            return true;
        }
        return false;
    case QEvent::ToolTip:
        // The drawing's hint only while no render runs.
        return renderState_.busy || !state_.drawingHintEnabled;
    default:
        return false;
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // An application-wide filter also sees objects that are not widgets, such as the native window
    // object that receives a key before the focused control. Letting these pass avoids handling
    // one key twice.
    if (!watched->isWidgetType())
        return QMainWindow::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    // Dialogs and tool windows are windows of their own, so they keep their keys and wheel.
    if (widget->window() != this)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    // Returning true keeps the focused control from accepting the override, and Qt then runs the
    // shortcut.
    case QEvent::ShortcutOverride:
        // The window sees keys first: a focused text box does not keep the menu's keys (Ctrl+C,
        // Ctrl+Z, R, ...) for itself.
        return isMenuShortcut(static_cast<QKeyEvent*>(event));
    case QEvent::KeyPress:
        return keyPreview(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        return keyRelease(static_cast<QKeyEvent*>(event));
    case QEvent::Wheel:
        // The wheel goes to view_ over whichever control of this window it turns, and is used up
        // so that no pane or slider scrolls by itself. One notch of a common mouse wheel gives 120
        // or -120.
        view_->wheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    case QEvent::Enter:
        if (widget == scrollBox1_ || widget == scrollBox2_ || widget->parentWidget() == scrollBox1_ ||
            widget->parentWidget() == scrollBox2_)
            panel1_->zoomEdit()->hide();
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (widget == scrollBox1_) {
            // Drag-enter and drag-move events both derive from QDropEvent, so this cast holds for
            // the two cases.
            auto* de = static_cast<QDropEvent*>(event);
            if (!DroppedFiles(de->mimeData()).isEmpty())
                de->acceptProposedAction();
            return true;
        }
        break;
    case QEvent::Drop:
        if (widget == scrollBox1_) {
            auto* de = static_cast<QDropEvent*>(event);
            // The list is copied out now because the mime data belongs to the drag and may be gone
            // when the delayed call runs.
            const QStringList files = DroppedFiles(de->mimeData());
            de->acceptProposedAction();
            // A drop during a render is accepted as a gesture, but its files are not loaded.
            if (renderState_.busy)
                return true;
            // After the drag has finished with the window system.
            QTimer::singleShot(0, this, [this, files] { loader_->dropFiles(files); });
            return true;
        }
        break;
    default:
        break;
    }
    // Events that left the switch by a break come here too. Only the picture widgets themselves
    // are handled, not the panes around them, so positions are in the picture's own coordinates.
    if (widget == scrollBox1_->picture())
        return pictureEvent(scrollBox1_, event);
    if (widget == scrollBox2_->picture())
        return pictureEvent(scrollBox2_, event);
    return QMainWindow::eventFilter(watched, event);
}

} // namespace limner::app
