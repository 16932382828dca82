#pragma once

#include "imaging/Bitmap.h"

#include <QWidget>

#include <functional>

class QTimer;

namespace limner::app {

// UpDown1 .. UpDown5 of the frame dialog: two small arrows, up above down, that step a whole
// number within its range; held down they repeat. Each step and the release after it are
// reported.
class UpDownArrows : public QWidget {
    Q_OBJECT
public:
    UpDownArrows(const QString& name, int minimum, int maximum, int value, QWidget* parent);

    int value() const { return value_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    // Kept to the range; reports nothing.
    void setValue(int value);
    // One step up (+1) or down (-1), reported when the value changes.
    void step(int direction);

    std::function<void(int value)> changed;
    std::function<void()> released;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int minimum_, maximum_, value_;
    int held_ = 0; // +1 up, -1 down, 0 none
    QTimer* repeat_;
};

// Shape1 .. Shape5: a rectangle in a colour with a thin outline; the two colour swatches can
// be clicked.
class ColourSwatch : public QWidget {
    Q_OBJECT
public:
    ColourSwatch(const QString& name, Colour colour, QWidget* parent);

    Colour colour() const { return colour_; }
    void setColour(Colour colour);

    std::function<void()> clicked;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Colour colour_;
};

// Image2: the arrow between the fill and line swatches that exchanges their colours.
class SwapArrow : public QWidget {
    Q_OBJECT
public:
    SwapArrow(const QString& name, QWidget* parent);

    std::function<void()> clicked;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    bool hovered_ = false;
};

// Image1: the 200 x 200 schematic, shown one to one.
class SchematicView : public QWidget {
    Q_OBJECT
public:
    SchematicView(const QString& name, QWidget* parent);

    void setPicture(const Bitmap& picture);
    const Bitmap& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Bitmap picture_;
};

} // namespace limner::app
