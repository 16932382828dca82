/*
 * Lets the user set the size and strength of the retouch brush and switches the drawing's brush
 * mode on and off. Both sliders feed one handler, which redraws the preview and has the controller
 * rebuild the cursor. The mode cannot start until attach has run, since that supplies the main
 * window and creates the controller. The mode flag itself lives in the main window's state, and
 * switching off by command or by the close box goes through closeEvent.
 */
#include "brush/ManualBrushWindow.h"

#include "brush/ManualBrushController.h"
#include "main/MainWindow.h"
#include "platform/QtPictures.h"
#include "render/ManualBrush.h"
#include "session/History.h"
#include "session/LanguageList.h"
#include "startup/AppWindows.h"
#include "widgets/Theme.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>

namespace limner::app {

namespace {

// The value is set before the caller connects valueChanged, so building a slider sets off no
// preview; the constructor asks for the first one itself.
QSlider* BrushSlider(const char* name, int minimum, int maximum, int position, QRect geometry, QWidget* parent) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(minimum, maximum);
    s->setValue(position);
    s->setTickInterval(10);
    s->setTickPosition(QSlider::TicksBelow);
    s->setPageStep(10);
    s->setGeometry(geometry);
    return s;
}

QLabel* Icon(const char* name, const char* picture, QPoint at, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setPixmap(ToolPicture(QString::fromLatin1(picture)));
    l->setGeometry(at.x(), at.y(), 24, 24);
    return l;
}

} // namespace

ManualBrushWindow::ManualBrushWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("Retouch brush"));
    setFixedSize(kClientWidth, kClientHeight);

    auto* shape1 = new QFrame(this);
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    shape1->setLineWidth(1);
    shape1->setGeometry(8, 8, 202, 202);
    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setGeometry(9, 9, 200, 200);

    trackBar1_ = BrushSlider("TrackBar1", kBrushMinSize, kBrushMaxSize, 99, {39, 222, 180, 24}, this);
    trackBar2_ = BrushSlider("TrackBar2", kBrushMinStrength, kBrushMaxStrength, 100, {39, 249, 180, 24}, this);
    trackBar1_->setToolTip(QStringLiteral("Size"));
    trackBar2_->setToolTip(QStringLiteral("Strength"));
    Icon("Image2", "brush_size", {9, 220}, this);
    Icon("Image3", "brush_strength", {9, 246}, this);

    // Two buttons out of sight take the keyboard focus, so the sliders never keep it.
    button1_ = new QPushButton(QStringLiteral("Dummy"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    // At x = 224 + 40 = 264 the button lies outside the fixed client width, yet it is not hidden
    // and so can hold the focus.
    button1_->setGeometry(kClientWidth + 40, 10, 75, 25);
    button2_ = new QPushButton(this);
    button2_->setObjectName(QStringLiteral("Button2"));
    button2_->setGeometry(kClientWidth + 40, 40, 75, 25);

    for (QSlider* s : {trackBar1_, trackBar2_}) {
        connect(s, &QSlider::valueChanged, this, &ManualBrushWindow::trackBarChange);
        s->installEventFilter(this);
    }
    trackBarChange();
    applyLanguage(EnglishLanguageList());
}

// The hook captured this window, so it is cleared before the window goes; otherwise the next mouse
// event would call into a destroyed object.
ManualBrushWindow::~ManualBrushWindow() {
    if (windows_ && windows_->main)
        windows_->main->hooks().manualBrushMouse = nullptr;
}

void ManualBrushWindow::attach(AppWindows& windows) {
    windows_ = &windows;
    if (!windows.main)
        return;
    controller_ = new ManualBrushController(*windows.main, *this);
    windows.main->hooks().manualBrushMouse = [this](QEvent* event) { return controller_->mouseEvent(event); };
    // The window takes the focus after every stroke: undo and redo work from here too.
    for (const char* name : {"Annuler1", "Rtablir1"})
        if (QAction* a = windows.main->action(QString::fromLatin1(name)))
            addAction(a);
}

void ManualBrushWindow::applyLanguage(const LanguageList&) {}

int ManualBrushWindow::brushSize() const { return trackBar1_->value(); }
int ManualBrushWindow::brushStrength() const { return trackBar2_->value(); }

// Switching on is refused while a render is busy. Switching off is not, and closeEvent then asks
// the render to stop.
void ManualBrushWindow::toggleMode() {
    MainWindow* w = windows_ ? windows_->main.get() : nullptr;
    if (!w || !controller_)
        return;
    MainState& s = w->state();
    if (s.manualBrushMode) {
        // close() leads to closeEvent, which calls endMode a second time, so endMode and the
        // controller's modeEnded must bear being called twice in a row.
        endMode();
        close();
        return;
    }
    if (w->renderState().busy)
        return;
    // Set before show(): the first showing runs trackBarChange, which asks the controller for a
    // cursor, and that is built only in the mode.
    s.manualBrushMode = true;
    show();
    raise();
    controller_->modeStarted();
    // The first stroke's undo comes back to the drawing as it was when the mode began.
    w->saveToHistory(kDrawingStep);
}

void ManualBrushWindow::endMode() {
    MainWindow* w = windows_ ? windows_->main.get() : nullptr;
    if (!w)
        return;
    w->state().manualBrushMode = false;
    if (controller_)
        controller_->modeEnded();
}

void ManualBrushWindow::trackBarChange() {
    preview_ = BrushPreviewPicture(brushSize(), brushStrength());
    image1_->setPixmap(QPixmap::fromImage(CopyToQImage(preview_)));
    if (controller_)
        controller_->applyCursor();
}

// The new size is clamped before it is set: at 7 a turn away gives max(2, 5) = 5, at 197 a turn
// toward gives min(202, 199) = 199. Only the sign of delta counts, so a fast turn in one event
// still moves by 5, and a delta of 0 changes nothing.
void ManualBrushWindow::wheel(int delta) {
    if (delta > 0)
        trackBar1_->setValue(std::max(brushSize() - 5, kBrushMinSize));
    else if (delta < 0)
        trackBar1_->setValue(std::min(brushSize() + 5, kBrushMaxSize));
}

void ManualBrushWindow::setVisible(bool visible) {
    // Placed before it maps: a window already on screen whose frame the window manager has not
    // yet reported would land with its client area, not its frame, at the place asked for.
    if (visible && !firstRun_ && !isVisible() && windows_ && windows_->main)
        move(windows_->main->pos() + QPoint(25, 140));
    QWidget::setVisible(visible);
}

// firstRun_ goes true only here, after setVisible has used its false value to place the window, so
// placing and set-up belong to the same first showing.
void ManualBrushWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (firstRun_)
        return; // later showings keep the window where the user left it
    trackBarChange();
    firstRun_ = true;
    button1_->setFocus();
}

void ManualBrushWindow::closeEvent(QCloseEvent* event) {
    endMode();
    if (windows_ && windows_->main) {
        MainWindow* w = windows_->main.get();
        w->renderState().cancelRequested = true; // a region render in flight stops
        w->showParameters();
    }
    event->accept();
}

void ManualBrushWindow::keyPressEvent(QKeyEvent* event) {
    // Esc stops a stroke's region render as it stops any other.
    MainWindow* w = windows_ ? windows_->main.get() : nullptr;
    if (event->key() == Qt::Key_Escape && w && w->renderState().busy) {
        w->askToStop();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ManualBrushWindow::wheelEvent(QWheelEvent* event) {
    wheel(event->angleDelta().y());
    event->accept();
}

// Focus that reaches a slider is passed to button2_ at once, and letting go of the mouse moves it
// to button1_. Those events still go on to the slider; the wheel alone is swallowed, since the
// slider's own step would otherwise add to the change of 5.
bool ManualBrushWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == trackBar1_ || watched == trackBar2_) {
        switch (event->type()) {
        case QEvent::FocusIn:
            button2_->setFocus();
            break;
        case QEvent::MouseButtonRelease:
            button1_->setFocus();
            break;
        case QEvent::Wheel:
            wheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
            return true; // the window's wheel, not the slider's own step
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace limner::app
