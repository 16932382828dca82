/*
 * Turns mouse input on the drawing picture into brush strokes, keeping the real drawing apart from
 * the stroke's canvas until the button is released. mouseEvent sorts the events: a press opens the
 * stroke and puts its canvas on screen, moves stamp dabs, and the release hands over to
 * finishStroke, which renders and records the result. The history position noted at the press ties
 * a stroke to the drawing it began on. The render state's busy flags and finishing_ keep new input
 * out during a render, and every way out of a stroke points the view back at the drawing.
 */
#include "brush/ManualBrushController.h"

#include "brush/ManualBrushWindow.h"
#include "main/MainWindow.h"
#include "main/ViewController.h"
#include "parameters/StyleCatalogue.h"
#include "session/History.h"
#include "session/ZoomMath.h"
#include "startup/AppWindows.h"
#include "widgets/PicturePane.h"
#include "widgets/StatusPanel.h"
#include "widgets/Theme.h"
#include "widgets/ToolPanel.h"
#include "widgets/UserDialogs.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSlider>

#include <cmath>

namespace limner::app {

// With a one-pixel pen drawEllipse covers one pixel more than the width given, hence side - 1 for
// the outer ring. For side 21 the white ring spans pixels 0 to 20, the black one 1 to 19, and the
// cross runs from 7 to 13 around c = 10.
QCursor BrushCursor(int side) {
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::white);
    p.drawEllipse(0, 0, side - 1, side - 1);
    p.setPen(Qt::black);
    p.drawEllipse(1, 1, side - 3, side - 3);
    const int c = side / 2;
    p.drawLine(c, c - 3, c, c + 3);
    p.drawLine(c - 3, c, c + 3, c);
    p.end();
    return QCursor(picture, c, c);
}

// As a child of the window the controller goes with it at the latest. The main window must outlive
// both, because the destructor still reads the pane and the drawing through w_.
ManualBrushController::ManualBrushController(MainWindow& main, ManualBrushWindow& window)
    : QObject(&window), w_(main), window_(window) {
    // Every zoom change rebuilds the cursor.
    connect(w_.toolPanel()->zoomTrackBar(), &QSlider::valueChanged, this, &ManualBrushController::applyCursor);
}

ManualBrushController::~ManualBrushController() {
    // The pane never keeps showing a canvas that goes with this controller.
    if (view()->bitmap() == &stroke_.canvas())
        view()->setBitmap(&w_.state().drawing);
}

PictureView* ManualBrushController::view() const { return w_.drawingPane()->picture(); }

// busyStyle counts as well as busy: after a stroke in a style other than kMergeStyle it stays set
// for a while, and a new press is refused until it is cleared.
bool ManualBrushController::busy() const {
    const RenderState& rs = w_.renderState();
    return rs.busy || rs.busyStyle != 0;
}

void ManualBrushController::modeStarted() {
    view()->setMouseTracking(true); // the pane scrolls near its edges with or without a button
    applyCursor();
}

void ManualBrushController::modeEnded() {
    view()->setMouseTracking(false);
    view()->setCursor(HandCursor());
    if (stroke_.active())
        giveUpStroke();
    if (!finishing_)
        stroke_.release(); // a release being rendered frees it when done
}

void ManualBrushController::applyCursor() {
    if (!w_.state().manualBrushMode)
        return;
    // Only zoom changes are connected here, so a new brush size shows once applyCursor is called
    // again.
    view()->setCursor(BrushCursor(BrushCursorSide(w_.view().zoom(), window_.brushSize())));
}

bool ManualBrushController::mouseEvent(QEvent* event) {
    if (!w_.state().manualBrushMode)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        w_.disableDrawingHint();
        if (me->button() != Qt::LeftButton)
            return false;
        press(me);
        return true;
    }
    case QEvent::MouseMove:
        move(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton)
            return false;
        release(me);
        return true;
    }
    case QEvent::MouseButtonDblClick:
        w_.disableDrawingHint();
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton; // no full-screen preview
    default:
        return false;
    }
}

// No dab is stamped here; the first comes with the first move, or with the release if the mouse
// stays still.
void ManualBrushController::press(QMouseEvent*) {
    if (busy() || finishing_)
        return;
    const MainState& s = w_.state();
    stroke_.begin(s.drawing);
    strokeHistoryPosition_ = s.history.position();
    view()->setBitmap(&stroke_.canvas()); // the dabs show on the canvas; the drawing waits for the release
}

void ManualBrushController::move(QMouseEvent* event) {
    if (busy())
        return;
    // A move event carries no button of its own, so the held ones are read from buttons().
    if (stroke_.active() && (event->buttons() & Qt::LeftButton)) {
        // A command that replaced the drawing meanwhile (undo, a new picture) ends the stroke.
        if (w_.state().history.position() != strokeHistoryPosition_) {
            giveUpStroke();
            return;
        }
        dabAt(event->position().toPoint());
    }
    autoScroll(event->position().toPoint());
}

void ManualBrushController::release(QMouseEvent* event) {
    MainState& s = w_.state();
    s.panDragging = s.textDragging = false;
    if (!stroke_.active())
        return;
    // The same history check as in move, for a drawing replaced after the last move: a stroke
    // begun at position 4 is dropped if the position now reads 3.
    if (busy() || s.history.position() != strokeHistoryPosition_) {
        giveUpStroke();
        return;
    }
    finishStroke(event->position().toPoint());
}

void ManualBrushController::dabAt(QPoint pos) {
    const int zoom = w_.view().zoom();
    const Rect r = stroke_.dab(PictureCoordinate(pos.x(), zoom), PictureCoordinate(pos.y(), zoom), window_.brushSize(),
                               window_.brushStrength());
    if (r.width() <= 0)
        return;
    PictureView* v = view();
    const Bitmap& canvas = stroke_.canvas();
    // Canvas pixels are scaled to view pixels, rounded outwards with a pixel to spare, so no edge
    // of the dab stays unpainted. A 400-wide canvas shown 800 wide gives sx = 2, and a dab from 10
    // to 20 repaints 19 to 41.
    const double sx = double(v->width()) / canvas.width(), sy = double(v->height()) / canvas.height();
    const QRect onScreen(QPoint(int(std::floor(r.left * sx)) - 1, int(std::floor(r.top * sy)) - 1),
                         QPoint(int(std::ceil(r.right * sx)) + 1, int(std::ceil(r.bottom * sy)) + 1));
    v->update(onScreen);
}

void ManualBrushController::autoScroll(QPoint pos) {
    PicturePane* pane = w_.drawingPane();
    PictureView* v = view();
    const QPoint p = v->mapTo(pane, pos);
    const PaneShift shift = BrushAutoScroll(p.x(), p.y(), pane->width(), pane->height(), v->x(), v->y(), v->width(),
                                            v->height());
    if (!shift.moved)
        return;
    v->move(shift.left, shift.top);
    // The source follows, centred on the drawing.
    PictureView* source = w_.sourcePane()->picture();
    // With the drawing 800 wide at left -100 and a source 600 wide, the source goes to -100 + 100
    // = 0.
    source->move(shift.left + (v->width() - source->width()) / 2, shift.top + (v->height() - source->height()) / 2);
    w_.view().repaintPanes();
}

void ManualBrushController::giveUpStroke() {
    stroke_.abandon();
    view()->setBitmap(&w_.state().drawing);
}

void ManualBrushController::finishStroke(QPoint pos) {
    MainState& s = w_.state();
    RenderState& rs = w_.renderState();
    if (!w_.hooks().drawingRequest) {
        giveUpStroke();
        return;
    }
    const DrawingRequest request = w_.hooks().drawingRequest();
    // Set before the render, so that press, move and release turn away mouse events that arrive
    // while it runs.
    rs.busyStyle = request.settings.style;
    rs.busy = true;
    finishing_ = true;

    const int zoom = w_.view().zoom();
    const PictureView* source = w_.sourcePane()->picture();
    const BrushOffset offset =
        BrushSourceOffset(source->width(), source->height(), view()->width(), view()->height(), zoom);
    // Called directly because move would now return at busy(). It also gives a click without
    // movement its one dab.
    dabAt(pos);
    if (const AppWindows* windows = w_.windows(); windows && windows->drawingParameters)
        windows->drawingParameters->hide();

    RenderContext ctx = w_.makeRenderContext(request.settings);
    Rect box;
    QString failure;
    try {
        box = stroke_.finish(s.source, s.drawing, offset, ctx);
    } catch (const std::exception& e) {
        stroke_.abandon();
        // The message is kept rather than shown at once, so the view and the flags are restored
        // first.
        failure = QString::fromUtf8(e.what());
    }
    ctx.ReportProgress(100, 100, 1, 1); // the status bar back from its progress display
    view()->setBitmap(&s.drawing);
    w_.drawingPane()->repaintPane();
    rs.busy = false;
    if (request.settings.style == kMergeStyle)
        rs.busyStyle = 0; // the others keep it until the next idle moment
    finishing_ = false;

    // An empty box means nothing was changed: the style name stays and no history step is
    // recorded.
    if (box.width() > 0) {
        const QString name = QString::fromStdString(request.styleName);
        w_.statusPanel()->setStyleName(name);
        s.drawingStyleName = request.styleName;
        try {
            w_.saveToHistory(kDrawingStep); // one step per stroke
        } catch (const std::exception& e) {
            // An earlier render error takes precedence over one from saving the step.
            if (failure.isEmpty())
                failure = QString::fromUtf8(e.what());
        }
    }
    if (!s.manualBrushMode)
        stroke_.release(); // the window was closed while the region rendered
    if (!failure.isEmpty())
        w_.dialogs().showError(&w_, failure);
    if (window_.isVisible()) {
        window_.raise();
        window_.activateWindow();
    }
}

} // namespace limner::app
