#pragma once

#include "imaging/Bitmap.h"

#include <QObject>
#include <QPoint>

namespace limner::app {

class MainWindow;
class PicturePane;

// The crop selection: tool-bar icon 7 starts it (and, pressed again, leaves it), a rectangle is
// dragged on either picture, and after the question the picture becomes that block.
class CropController : public QObject {
    Q_OBJECT
public:
    explicit CropController(MainWindow& window);

    // CropStart (icon 7). Pressed again before a selection, leaves crop mode.
    void start();
    // Leaves crop mode without cropping.
    void leave();

    // Mouse on a picture while CropMode is set; positions in the picture control's coordinates.
    void pressed(PicturePane* pane, QPoint pos);
    void moved(QPoint pos);
    void released(QPoint pos);

private:
    QPoint pictureCoordinates(QPoint pos) const;
    void autoScroll(QPoint pos);
    Rect selectionTo(QPoint pos) const;
    void endMode();

    MainWindow& w_;
    PicturePane* pane_ = nullptr; // the pane whose picture is being cropped
    Bitmap shade_;                // CropShade: the picture lightened, shown inside the selection
};

} // namespace limner::app
