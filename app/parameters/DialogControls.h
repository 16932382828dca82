#pragma once

#include "imaging/Bitmap.h"

#include <QLabel>
#include <QWidget>

#include <functional>

namespace limner::app {

// A label that reports clicks and double clicks (slider captions, value labels, the labels of
// the finishing check boxes).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    ClickLabel(const QString& name, const QString& text, QWidget* parent);

    std::function<void()> clicked;
    std::function<void()> doubleClicked;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A small picture that acts as a button: the arrow beside the style box (Image5, or Image3 in
// the light window style), the "MAX" badge (Image4) and the icon of the Draw button (Image1).
class PictureButton : public QWidget {
    Q_OBJECT
public:
    enum class Kind { DropArrow, Max };
    PictureButton(const QString& name, Kind kind, QWidget* parent);

    std::function<void()> clicked;
    std::function<void()> doubleClicked;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    Kind kind_;
    bool hovered_ = false;
};

// Image2: the 200 x 200 preview. Shows a picture and reports presses, drags and releases in its
// own coordinates.
class PreviewImage : public QWidget {
    Q_OBJECT
public:
    explicit PreviewImage(QWidget* parent);

    // The picture shown (the dialog's preview picture, or a progress picture while a style
    // works); it must outlive the next paint.
    void showPicture(const Bitmap* picture);
    const Bitmap* shown() const { return picture_; }

    std::function<void(QPoint)> pressed;
    std::function<void(QPoint)> moved;
    std::function<void(QPoint)> released;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const Bitmap* picture_ = nullptr;
};

// UpDown1: the two horizontal arrows of the texture choice, 0 .. maximum. A click moves the
// choice by one and reports it; the release after it is reported too.
class TextureArrows : public QWidget {
    Q_OBJECT
public:
    TextureArrows(int maximum, QWidget* parent);

    int value() const { return value_; }
    void setValue(int value);

    std::function<void(int value)> clicked;
    std::function<void(int value)> released;

    // The arrow rectangles, for the mouse.
    QRect leftArrow() const;
    QRect rightArrow() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int value_ = 0;
    int maximum_;
    int pressedArrow_ = 0; // -1 left, 1 right
};

} // namespace limner::app
