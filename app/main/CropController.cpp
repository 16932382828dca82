/*
 * Runs the crop from the tool-bar icon to the changed picture. start() enters the mode, pressed()
 * fixes one corner, moved() stretches the rectangle and released() asks and then crops. The mode
 * and the starting corner live in the main window's state, and the render's busy flag stays set
 * throughout, which also keeps windows such as the credits from opening.
 */
#include "main/CropController.h"

#include "imaging/PixelAdjust.h"
#include "main/MainWindow.h"
#include "main/ViewController.h"
#include "session/CropSelection.h"
#include "session/History.h"
#include "session/ZoomMath.h"
#include "widgets/PicturePane.h"
#include "widgets/Theme.h"
#include "widgets/UserDialogs.h"

namespace limner::app {

CropController::CropController(MainWindow& window) : QObject(&window), w_(window) {}

void CropController::start() {
    MainState& s = w_.state();
    // A second press leaves the mode, but is ignored in the middle of a drag.
    if (s.cropMode) {
        if (!s.cropDragging)
            leave();
        return;
    }
    w_.closeManualBrush();
    for (PicturePane* p : {w_.sourcePane(), w_.drawingPane()})
        p->picture()->setCursor(Qt::CrossCursor);
    s.cropMode = true;
    w_.renderState().busy = true;
}

void CropController::leave() {
    endMode();
    w_.renderState().busy = false;
}

// Leaves busy alone, because released() still needs it set while the question is open; leave()
// clears it at once.
void CropController::endMode() {
    MainState& s = w_.state();
    s.cropMode = s.cropDragging = false;
    w_.sourcePane()->picture()->setCursor(HandCursor());
    if (!s.manualBrushMode)
        w_.drawingPane()->picture()->setCursor(HandCursor());
    // The view was given the address of shade_, so its selection is removed before the bitmap is
    // emptied.
    if (pane_)
        pane_->picture()->setSelection(nullptr, {});
    pane_ = nullptr;
    shade_ = Bitmap();
}

QPoint CropController::pictureCoordinates(QPoint pos) const {
    const int z = w_.view().zoom();
    return {PictureCoordinate(pos.x(), z), PictureCoordinate(pos.y(), z)};
}

// Needs pane_ set. The starting corner is held in picture pixels, so it stays on the same spot of
// the picture when the pane scrolls.
Rect CropController::selectionTo(QPoint pos) const {
    const MainState& s = w_.state();
    const Bitmap& picture = pane_->number() == 1 ? s.source : s.drawing;
    const QPoint c = pictureCoordinates(pos);
    return CropSelectionRect(s.cropStartX, s.cropStartY, c.x(), c.y(), picture.width(), picture.height());
}

void CropController::pressed(PicturePane* pane, QPoint pos) {
    MainState& s = w_.state();
    pane_ = pane;
    const QPoint c = pictureCoordinates(pos);
    s.cropStartX = c.x();
    s.cropStartY = c.y();
    s.cropDragging = true;
    shade_ = pane->number() == 1 ? s.source : s.drawing;
    AdjustBrightness(shade_, 55);
    s.lastMouseX = pos.x();
    s.lastMouseY = pos.y();
    pane->picture()->setSelection(&shade_, selectionTo(pos));
}

// Scrolls 4 pixels per mouse move when the pointer is within 10 pixels of an edge and the picture
// reaches beyond it. In a pane 400 wide, x = 5 scrolls one way and x = 395 the other. Both panes
// move together, so they keep showing the same part.
void CropController::autoScroll(QPoint pos) {
    const PictureView* v = pane_->picture();
    const QPoint inPane = v->mapTo(pane_, pos);
    int dx = 0, dy = 0;
    if (inPane.x() < 10 && v->x() < 0)
        dx = 4;
    else if (inPane.x() > pane_->width() - 10 && v->x() + v->width() > pane_->width())
        dx = -4;
    if (inPane.y() < 10 && v->y() < 0)
        dy = 4;
    else if (inPane.y() > pane_->height() - 10 && v->y() + v->height() > pane_->height())
        dy = -4;
    if (dx || dy) {
        w_.sourcePane()->shiftPicture(dx, dy);
        w_.drawingPane()->shiftPicture(dx, dy);
    }
}

void CropController::moved(QPoint pos) {
    if (!w_.state().cropDragging || !pane_)
        return;
    autoScroll(pos);
    pane_->picture()->setSelection(&shade_, selectionTo(pos));
}

void CropController::released(QPoint pos) {
    MainState& s = w_.state();
    if (!s.cropDragging || !pane_)
        return;
    // The pane and the rectangle are taken before endMode(), which clears pane_.
    PicturePane* pane = pane_;
    const Rect r = selectionTo(pos);
    endMode();

    bool crop = false;
    // A click without a drag can give an empty rectangle; no question is asked then and the mode
    // simply ends.
    if (r.width() > 0 && r.height() > 0) {
        const bool dialogShown = w_.parametersShown();
        if (dialogShown)
            w_.closeParameters();
        crop = w_.dialogs().askOkCancel(&w_, QStringLiteral("Limnerhaven"), QString::fromStdString(w_.texts()[167]),
                                        QMessageBox::Question);
        if (dialogShown)
            w_.showParameters();
    }
    if (crop) {
        ViewController& view = w_.view();
        // The zoom is remembered and put back after the crop. The rectangle is already in picture
        // pixels, so going to 100 does not alter it.
        const int zoom = view.zoom();
        view.setZoom(100);
        view.naturalSize();
        const bool source = pane->number() == 1;
        CropPicture(source ? s.source : s.drawing, r);
        w_.recordSizes();
        if (source)
            w_.showPictureInfo();
        w_.renderState().busy = false;
        view.applyZoom(zoom);
        w_.CenterImages();
        w_.saveToHistory(source ? kSourceStep : kDrawingStep);
        // Only a cropped source asks for a new preview, after 500 ms if the parameters window is
        // open and with no delay otherwise.
        if (source)
            w_.requestPreview({.centre = true, .timerMs = w_.parametersShown() ? 500 : 0});
    }
    w_.renderState().busy = false;
}

} // namespace limner::app
