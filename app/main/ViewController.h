#pragma once

#include <QObject>
#include <QPoint>

class QTimer;

namespace limner::app {

class MainWindow;
class PicturePane;
class FullScreenWindow;
class TextDialog;

// The twin-pane viewer: the one zoom of both panes (tool-bar icons, held repeat, keypad, wheel,
// typed value, fit), panning with inertia, the full-screen preview and the quarter turns.
class ViewController : public QObject {
    Q_OBJECT
public:
    explicit ViewController(MainWindow& window);
    ~ViewController() override;

    int zoom() const;
    // TrackBar3 := zoom (clamped to 5 .. 1000); a change applies it (TrackBar3Change).
    void setZoom(int zoom);
    // The zoom set and applied, also when it does not change.
    void applyZoom(int zoom);
    // TrackBar3Change: sizes both pictures for the zoom around their centres, unless Busy.
    void trackBar3Change();

    // Both pictures at their bitmaps' own size.
    void naturalSize();
    void boundImages();
    void repaintPanes();

    // Fit: the zoom that shows the picture of the wider pane whole (capped at 100 after opening).
    int fittedZoom(bool capAt100) const;

    // Tool-bar zoom icons 15, 16, 17.
    void zoomIconPressed(int icon, Qt::MouseButton button);
    void zoomIconReleased(int icon, Qt::MouseButton button);
    // Keypad + and - (direction kZoomIn / kZoomOut); release.
    void zoomKeyPressed(int direction);
    void zoomKeyReleased();
    void wheel(int delta);
    void typedZoom(const QString& text);
    bool zoomRepeating() const;
    void stopInertia();

    // Mouse on a picture (panning); the crop selection takes the mouse before this.
    void picturePressed(PicturePane* pane);
    void pictureMoved();
    void pictureReleased(PicturePane* pane);

    // The text dialog's live text on the drawing (positions on the drawing's view): a press on
    // it takes the text instead of panning, moves place it centred on the cursor (scrolling the
    // pane near its edges), and the cursor shows where the text can be taken.
    bool textPressed(QPoint pos);
    bool textMoved(QPoint pos);
    bool textReleased();
    void drawingHovered(QPoint pos);

    // Double click on a picture: the full-screen preview, shown modally.
    void fullScreen(PicturePane* pane);

    // A quarter turn of both pictures (90 right, -90 left), recorded in the history for both.
    void rotate(int angle);

private:
    void zoomRepeatTick();
    void inertiaTick();
    void startRepeat(int direction, int interval);
    void setShadows(bool on);
    TextDialog* shownTextDialog() const;
    QPoint drawingPoint(QPoint pos) const;
    FullScreenWindow* fullScreenWindow();

    MainWindow& w_;
    QTimer* timer3_;     // zoom repeat
    QTimer* accelTimer_; // pan inertia
    QTimer* timer2_;     // after the full-screen preview
    FullScreenWindow* ownFullScreen_ = nullptr;
};

} // namespace limner::app
