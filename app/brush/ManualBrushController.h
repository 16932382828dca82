#pragma once

#include "render/ManualBrush.h"

#include <QCursor>
#include <QObject>
#include <QPoint>

class QEvent;
class QMouseEvent;

namespace limner::app {

class MainWindow;
class ManualBrushWindow;
class PictureView;

// The manual brush on the drawing pane. While the mode is on the pane hands its mouse here: a
// left press starts a stroke, every move with the button held stamps a dab (and near the pane's
// edges scrolls the drawing), the release renders the chosen style for the brushed region, blends
// it in and records one drawing step. No panning, no full-screen preview meanwhile.
class ManualBrushController : public QObject {
    Q_OBJECT
public:
    ManualBrushController(MainWindow& main, ManualBrushWindow& window);
    ~ManualBrushController() override;

    // A mouse event of the drawing picture; true when the brush took it (only in the mode).
    bool mouseEvent(QEvent* event);

    // The brush cursor on the drawing, and the moves it needs; back to the hand afterwards. A
    // stroke still open when the mode ends is given up, the drawing as it was.
    void modeStarted();
    void modeEnded();
    // The cursor rebuilt for the current zoom and brush size (only in the mode).
    void applyCursor();

    const ManualBrushStroke& stroke() const { return stroke_; }
    // A stroke's release is being rendered.
    bool finishing() const { return finishing_; }

private:
    PictureView* view() const;
    bool busy() const;
    void press(QMouseEvent* event);
    void move(QMouseEvent* event);
    void release(QMouseEvent* event);
    void dabAt(QPoint pos);
    void autoScroll(QPoint pos);
    void finishStroke(QPoint pos);
    void giveUpStroke();

    MainWindow& w_;
    ManualBrushWindow& window_;
    ManualBrushStroke stroke_;
    int strokeHistoryPosition_ = 0; // the history's position at the press
    bool finishing_ = false;
};

// The brush cursor of side x side pixels: a white ring with a black ring inside and a small
// black cross in the middle, transparent elsewhere; the hot spot at the centre.
QCursor BrushCursor(int side);

} // namespace limner::app
