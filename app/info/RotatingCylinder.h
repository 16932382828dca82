#pragma once

#include <QImage>
#include <QWidget>

class QTimer;

namespace limner::app {

// The about box's animation: an upright cylinder, lit from the upper left, turning about its
// axis. Its band (the sample photograph turning into its drawing) is wrapped around it column by
// column at every frame; the timer runs only while the widget is shown.
class RotatingCylinder : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrameMs = 33;
    // One full turn takes this long.
    static constexpr int kTurnMs = 6000;

    explicit RotatingCylinder(QWidget* parent = nullptr);

    // The turn so far, 0 <= angle < 2 pi; each frame advances it.
    double angle() const { return angle_; }
    int frames() const { return frames_; }
    bool running() const;

    QSize sizeHint() const override { return {170, 240}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void advance();
    // The side of the cylinder at the current angle, shaded.
    QImage renderSide(int radius, int height, double squash) const;

    QTimer* timer_;
    QImage band_; // the picture around the cylinder, one turn wide
    double angle_ = 0;
    int frames_ = 0;
};

} // namespace limner::app
