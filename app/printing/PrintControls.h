#pragma once

#include "imaging/Bitmap.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QToolButton;

namespace limner::app {

// A pair of horizontal arrow buttons holding a position within a range (the scale and the two
// offsets). Each press, and each repeat while an arrow is held, moves the position by one and
// reports it, also at the ends of the range.
class ArrowStepper : public QWidget {
    Q_OBJECT
public:
    ArrowStepper(const QString& name, int minimum, int maximum, int position, QWidget* parent);

    int position() const { return position_; }
    // Held within the range; reports nothing.
    void setPosition(int position);
    // A press on the left (-1) or right (+1) arrow.
    void step(int direction);

    QToolButton* leftArrow() const { return left_; }
    QToolButton* rightArrow() const { return right_; }

    std::function<void(int position)> clicked;

private:
    int minimum_, maximum_, position_;
    QToolButton* left_;
    QToolButton* right_;
};

// Image1: the page preview, a picture shown at its own size.
class PagePicture : public QWidget {
    Q_OBJECT
public:
    explicit PagePicture(QWidget* parent);

    // Shows a copy of the picture; the widget takes its size.
    void showPicture(const Bitmap& picture);
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage picture_;
};

// Shape1: a filled rectangle without outline, the page's shadow.
class ShadowBox : public QWidget {
    Q_OBJECT
public:
    ShadowBox(const QColor& colour, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor colour_;
};

} // namespace limner::app
