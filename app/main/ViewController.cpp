/*
 * Controls how both pictures are shown: zoom, position, dragging, full screen and rotation. The
 * tool panel's slider is the one place the zoom is stored; a change of its value runs
 * trackBar3Change(), which resizes both views about their centres. Mouse handlers and the inertia
 * timer move the two pictures by the same amounts, sharing the drag flags and velocities in
 * MainState. Panning and text dragging exclude each other through those flags, and a running
 * render blocks most zoom work.
 */
#include "main/ViewController.h"

#include "imaging/Geometry.h"
#include "imaging/NeighbourhoodFilters.h"
#include "main/FullScreenWindow.h"
#include "main/MainWindow.h"
#include "platform/QtPictures.h"
#include "session/History.h"
#include "session/ZoomMath.h"
#include "startup/AppWindows.h"
#include "widgets/PicturePane.h"
#include "widgets/Theme.h"
#include "widgets/ToolPanel.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>
#include <QTimer>

namespace limner::app {

ViewController::ViewController(MainWindow& window) : QObject(&window), w_(window) {
    timer3_ = new QTimer(this);
    timer3_->setObjectName(QStringLiteral("Timer3"));
    connect(timer3_, &QTimer::timeout, this, &ViewController::zoomRepeatTick);
    accelTimer_ = new QTimer(this);
    accelTimer_->setObjectName(QStringLiteral("AccelTimer"));
    accelTimer_->setInterval(100);
    connect(accelTimer_, &QTimer::timeout, this, &ViewController::inertiaTick);
    timer2_ = new QTimer(this);
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setSingleShot(true);
    // Runs 300 ms after the full-screen window has closed. Until then fullScreenJustClosed stays
    // set, and a drag begun in that time is ended here.
    connect(timer2_, &QTimer::timeout, this, [this] {
        MainState& s = w_.state();
        s.fullScreenJustClosed = s.panDragging = s.textDragging = false;
    });

    ToolPanel* panel = w_.toolPanel();
    connect(panel->zoomTrackBar(), &QSlider::valueChanged, this, &ViewController::trackBar3Change);
    panel->zoomIconPressed = [this](int icon, Qt::MouseButton b) { zoomIconPressed(icon, b); };
    panel->zoomIconReleased = [this](int icon, Qt::MouseButton b) { zoomIconReleased(icon, b); };
    panel->zoomTyped = [this](const QString& text) { typedZoom(text); };
}

// The window made by fullScreenWindow() has no parent to delete it. One that belongs to AppWindows
// is not touched, and deleting a null pointer does nothing.
ViewController::~ViewController() { delete ownFullScreen_; }

int ViewController::zoom() const { return w_.toolPanel()->zoomTrackBar()->value(); }

void ViewController::setZoom(int z) { w_.toolPanel()->zoomTrackBar()->setValue(ClampZoom(z)); }

// The slider signals only a changed value, so at an unchanged zoom the layout is run by hand. With
// the slider at 100, applyZoom(100) calls trackBar3Change() directly, while applyZoom(50) reaches
// it through the signal.
void ViewController::applyZoom(int z) {
    if (ClampZoom(z) == zoom())
        trackBar3Change();
    else
        setZoom(z);
}

// During a render the views keep their size and place, and just the zoom texts follow the slider.
void ViewController::trackBar3Change() {
    ToolPanel* panel = w_.toolPanel();
    panel->zoomEdit()->hide();
    const int z = zoom();
    if (!w_.renderState().busy) {
        const MainState& s = w_.state();
        // Row 0 is the source and row 1 the drawing, matching pane numbers 1 and 2 less one.
        const int sizes[2][2] = {{s.sourceWidth, s.sourceHeight}, {s.drawingWidth, s.drawingHeight}};
        for (PicturePane* pane : {w_.sourcePane(), w_.drawingPane()}) {
            PictureView* v = pane->picture();
            // Taken before the resize, because the new offset is worked out from the old and the
            // new size together.
            const QSize old = v->size();
            v->setZoomedSize(z, sizes[pane->number() - 1][0], sizes[pane->number() - 1][1]);
            v->move(KeepCentreOffset(v->x(), old.width(), v->width()), KeepCentreOffset(v->y(), old.height(), v->height()));
        }
        boundImages();
        repaintPanes();
    }
    panel->zoomEdit()->setText(QString::number(z));
    if (w_.isVisible())
        panel->zoomLabel()->setText(QString::number(z) + QStringLiteral(" %"));
}

void ViewController::naturalSize() {
    w_.sourcePane()->picture()->setNaturalSize();
    w_.drawingPane()->picture()->setNaturalSize();
}

void ViewController::boundImages() {
    w_.sourcePane()->boundPicture();
    w_.drawingPane()->boundPicture();
}

void ViewController::repaintPanes() {
    w_.sourcePane()->repaintPane();
    w_.drawingPane()->repaintPane();
}

// Fits the picture of the wider pane. With a source pane of 500 and a drawing pane of 300 the
// source decides; at equal widths the drawing does. The sizes come from the state, so they must be
// recorded before this is called.
int ViewController::fittedZoom(bool capAt100) const {
    const MainState& s = w_.state();
    PicturePane* p1 = w_.sourcePane();
    PicturePane* p2 = w_.drawingPane();
    const bool useSource = p2->width() < p1->width();
    PicturePane* pane = useSource ? p1 : p2;
    const int pw = useSource ? s.sourceWidth : s.drawingWidth;
    const int ph = useSource ? s.sourceHeight : s.drawingHeight;
    return capAt100 ? FittedOpenZoom(pane->width(), pane->height(), pw, ph)
                    : FittedZoom(pane->width(), pane->height(), pw, ph);
}

void ViewController::setShadows(bool on) {
    w_.sourcePane()->background()->setShadowShown(on);
    w_.drawingPane()->background()->setShadowShown(on);
}

// Inertia is stopped so that it does not shift the pictures while they are being zoomed. The
// shadows stay off until the icon or key is released.
void ViewController::startRepeat(int direction, int interval) {
    w_.state().zoomRepeatDirection = direction;
    stopInertia();
    setShadows(false);
    timer3_->start(interval);
}

// The left button on icons 15 and 17 zooms for as long as it is held, the right button by a single
// step. On icon 16 the left button gives 100 % and the right one the fitted zoom, without the cap
// that opening a file asks for.
void ViewController::zoomIconPressed(int icon, Qt::MouseButton button) {
    if (button == Qt::LeftButton) {
        if (icon == 15)
            startRepeat(kZoomOut, 10);
        else if (icon == 17)
            startRepeat(kZoomIn, 10);
        else if (icon == 16) {
            stopInertia();
            setZoom(100);
            w_.CenterImages();
        }
    } else if (button == Qt::RightButton) {
        if (icon == 15) {
            setZoom(ZoomOutClick(zoom()));
            repaintPanes();
        } else if (icon == 17) {
            setZoom(ZoomInClick(zoom()));
            repaintPanes();
        } else if (icon == 16) {
            setZoom(fittedZoom(false));
            w_.CenterImages();
        }
    }
}

// Each tick hands the count to ZoomRepeatStep() and then raises it, so it goes back to 1 here once
// the hold has ended.
void ViewController::zoomIconReleased(int, Qt::MouseButton) {
    MainState& s = w_.state();
    s.zoomRepeatDirection = -1;
    s.zoomRepeatCount = 1;
    timer3_->stop();
    setShadows(true);
}

// A held key can send further presses by auto-repeat; zoomKeyHeld lets the first one start the
// timer and turns the rest away.
void ViewController::zoomKeyPressed(int direction) {
    MainState& s = w_.state();
    if (w_.renderState().busy || s.zoomKeyHeld)
        return;
    s.zoomKeyHeld = true;
    startRepeat(direction, 25);
}

void ViewController::zoomKeyReleased() {
    if (w_.renderState().busy)
        return;
    w_.state().zoomKeyHeld = false;
    timer3_->stop();
    setShadows(true);
}

bool ViewController::zoomRepeating() const { return timer3_->isActive(); }

// A tick during a render is dropped without raising the count; the timer itself runs on.
void ViewController::zoomRepeatTick() {
    if (w_.renderState().busy)
        return;
    MainState& s = w_.state();
    setZoom(ZoomRepeatStep(zoom(), s.zoomRepeatCount, s.zoomRepeatDirection));
    ++s.zoomRepeatCount;
}

// Only the sign of delta counts: 120 and 480 both take a zoom of 60 to 65. setZoom() clamps the
// result.
void ViewController::wheel(int delta) {
    if (w_.state().manualBrushMode || delta == 0)
        return;
    setZoom(zoom() + (delta < 0 ? -5 : 5));
}

// Text that yields no number leaves the zoom as it is.
void ViewController::typedZoom(const QString& text) {
    if (const std::optional<int> z = TypedZoom(text.toStdString()))
        setZoom(*z);
}

void ViewController::stopInertia() { accelTimer_->stop(); }

void ViewController::picturePressed(PicturePane*) {
    MainState& s = w_.state();
    s.panDragging = true;
    // Cleared so that a press without movement does not hand an earlier drag's speed to the
    // release.
    s.panVelocityX = s.panVelocityY = 0;
    // Desktop coordinates, because the view moves along with the drag and a position relative to
    // it would shift too.
    const QPoint c = QCursor::pos();
    s.lastMouseX = c.x();
    s.lastMouseY = c.y();
}

void ViewController::pictureMoved() {
    MainState& s = w_.state();
    if (!s.panDragging)
        return;
    const QPoint c = QCursor::pos();
    const int dx = c.x() - s.lastMouseX, dy = c.y() - s.lastMouseY;
    w_.sourcePane()->shiftPicture(dx, dy);
    w_.drawingPane()->shiftPicture(dx, dy);
    // Twice the latest step, so a last move of 6 pixels leaves a velocity of 12. Each move
    // overwrites it; earlier movement has no part in the inertia.
    s.panVelocityX = 2 * dx;
    s.panVelocityY = 2 * dy;
    boundImages();
    s.lastMouseX = c.x();
    s.lastMouseY = c.y();
    repaintPanes();
}

// A press that became a text drag, or was ended by the full-screen window, has no flag left and
// starts no inertia. The threshold passed on is 10 for the source pane and 7 for the drawing pane.
void ViewController::pictureReleased(PicturePane* pane) {
    MainState& s = w_.state();
    if (!s.panDragging)
        return;
    s.panDragging = false;
    if (StartsInertia(s.panVelocityX, s.panVelocityY, pane->number() == 1 ? 10 : 7))
        accelTimer_->start();
}

// While a drag is on, ticks pass without moving the pictures or slowing the velocity.
void ViewController::inertiaTick() {
    MainState& s = w_.state();
    if (s.panDragging || s.textDragging)
        return;
    if (InertiaStops(s.panVelocityX, s.panVelocityY))
        accelTimer_->stop(); // this tick still moves
    w_.sourcePane()->shiftPicture(s.panVelocityX, s.panVelocityY);
    w_.drawingPane()->shiftPicture(s.panVelocityX, s.panVelocityY);
    boundImages();
    repaintPanes();
    // Events handled here may begin a new drag and zero the velocities, so the decay below works
    // on what it finds afterwards.
    ProcessPendingEvents();
    s.panVelocityX = InertiaDecay(s.panVelocityX);
    s.panVelocityY = InertiaDecay(s.panVelocityY);
}

// Null whenever the text cannot be dragged: no dialog, a hidden one, or crop or brush mode. The
// dialog still belongs to AppWindows.
TextDialog* ViewController::shownTextDialog() const {
    const AppWindows* ws = w_.windows();
    const MainState& s = w_.state();
    if (!ws || !ws->text || !ws->text->isVisible() || s.cropMode || s.manualBrushMode)
        return nullptr;
    return ws->text.get();
}

QPoint ViewController::drawingPoint(QPoint pos) const {
    return {PictureCoordinate(pos.x(), zoom()), PictureCoordinate(pos.y(), zoom())};
}

// True means the press belongs to the text. Clearing panDragging makes pictureMoved() return at
// once, so the pictures stay put under the moving text.
bool ViewController::textPressed(QPoint pos) {
    TextDialog* text = shownTextDialog();
    if (!text || !text->textAt(drawingPoint(pos)))
        return false;
    MainState& s = w_.state();
    stopInertia();
    s.textDragging = true;
    s.panDragging = false;
    text->takeText();
    return true;
}

// A dialog that has gone away in mid-drag ends the drag. Scrolling happens once per mouse move,
// and only towards a side where the picture reaches beyond the pane: in a pane 400 wide, a pointer
// at 395 with the picture's right edge at 450 gives dx = -4.
bool ViewController::textMoved(QPoint pos) {
    MainState& s = w_.state();
    if (!s.textDragging)
        return false;
    TextDialog* text = shownTextDialog();
    if (!text) {
        s.textDragging = false;
        return false;
    }
    // Near an edge of the pane the pictures scroll by 4 pixels, as for a crop selection.
    PicturePane* pane = w_.drawingPane();
    const PictureView* v = pane->picture();
    const QPoint inPane = v->mapTo(pane, pos);
    int dx = 0, dy = 0;
    if (inPane.x() < 10 && v->x() < 0)
        dx = 4;
    else if (inPane.x() > pane->width() - 10 && v->x() + v->width() > pane->width())
        dx = -4;
    if (inPane.y() < 10 && v->y() < 0)
        dy = 4;
    else if (inPane.y() > pane->height() - 10 && v->y() + v->height() > pane->height())
        dy = -4;
    if (dx || dy) {
        w_.sourcePane()->shiftPicture(dx, dy);
        w_.drawingPane()->shiftPicture(dx, dy);
    }
    text->dragTextTo(drawingPoint(pos));
    return true;
}

bool ViewController::textReleased() {
    MainState& s = w_.state();
    if (!s.textDragging)
        return false;
    s.textDragging = false;
    return true;
}

void ViewController::drawingHovered(QPoint pos) {
    MainState& s = w_.state();
    TextDialog* text = shownTextDialog();
    if (!text || s.panDragging)
        return;
    // A drag in progress keeps the move cursor even when the pointer runs ahead of the text.
    const bool over = s.textDragging || text->textAt(drawingPoint(pos));
    w_.drawingPane()->picture()->setCursor(over ? QCursor(Qt::SizeAllCursor) : HandCursor());
}

// Prefers the window in AppWindows; otherwise one is made at first use and kept for later calls.
FullScreenWindow* ViewController::fullScreenWindow() {
    if (const AppWindows* ws = w_.windows(); ws && ws->fullScreen)
        return ws->fullScreen.get();
    if (!ownFullScreen_)
        ownFullScreen_ = new FullScreenWindow;
    return ownFullScreen_;
}

// Does not return until the window is closed: a local event loop waits for its closed signal. The
// picture is resampled from the full bitmap, while its place on the screen follows from the view's
// present, zoomed size.
void ViewController::fullScreen(PicturePane* pane) {
    MainState& s = w_.state();
    const bool drawing = pane->number() == 2;
    if (w_.renderState().busy || (drawing && s.manualBrushMode))
        return;
    if (drawing)
        w_.disableDrawingHint();
    s.panDragging = s.textDragging = false;
    ProcessPendingEvents();

    FullScreenWindow* fs = fullScreenWindow();
    QRect screen(0, 0, 1600, 1000);
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->geometry();
    fs->setGeometry(screen);
    const PictureView* view = pane->picture();
    const Bitmap& picture = drawing ? s.drawing : s.source;
    const Rect r = FullScreenPlacement(screen.width(), screen.height(), view->width(), view->height());
    QImage shown;
    if (r.width() > 0 && r.height() > 0 && !picture.empty()) {
        Bitmap fitted(r.width(), r.height());
        ResampleBilinear(picture, fitted);
        Sharpen3x3(fitted);
        // The image outlives the bitmap, which ends with this block, so it needs pixels of its
        // own.
        shown = CopyToQImage(fitted);
    }
    fs->setPicture(shown, QRect(r.left, r.top, r.width(), r.height()));

    s.fullScreenJustClosed = true;
    QEventLoop loop;
    const QMetaObject::Connection closed = connect(fs, &FullScreenWindow::closed, &loop, &QEventLoop::quit);
    fs->setWindowModality(Qt::ApplicationModal);
    fs->show();
    fs->raise();
    fs->activateWindow();
    loop.exec();
    disconnect(closed);
    // The window is reused, so it is emptied here instead of holding the large image until next
    // time.
    fs->setPicture(QImage(), QRect());
    s.panDragging = false;
    timer2_->start(300);
}

// The views stay hidden while bitmaps and sizes disagree. A quarter turn makes 800x600 into
// 600x800, so recordSizes() must run before trackBar3Change() reads the sizes; that is called
// directly because the zoom itself does not change.
void ViewController::rotate(int angle) {
    if (w_.textDialogShown() || !w_.picturesStill())
        return;
    w_.closeManualBrush();
    MainState& s = w_.state();
    PictureView* v1 = w_.sourcePane()->picture();
    PictureView* v2 = w_.drawingPane()->picture();
    v1->hide();
    v2->hide();
    Rotate90(s.source, angle);
    Rotate90(s.drawing, angle);
    naturalSize();
    w_.recordSizes();
    trackBar3Change();
    w_.CenterImages();
    v1->show();
    v2->show();
    repaintPanes();
    w_.showPictureInfo();
    // Both pictures turned: both are recorded, so that undo never brings back one of them unturned
    // beside the other turned.
    w_.saveToHistory(kSourceStep);
    w_.saveToHistory(kDrawingStep);
    w_.requestPreview({.centre = true, .timerMs = w_.parametersShown() ? 500 : 0});
}

} // namespace limner::app
