/*
 * Draws and drives small hand-made controls: stepping arrows, colour swatches, a swap arrow and a
 * picture pane. They report through std::function members that the owner assigns; an empty one is
 * skipped, so a swatch without a handler is a plain coloured marker. Setters store the value and
 * ask for a repaint without reporting, which lets the owner load saved settings without setting
 * off its own handlers.
 */
#include "finishing/FrameControls.h"

#include "platform/QtPictures.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace limner::app {

namespace {

QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

} // namespace

UpDownArrows::UpDownArrows(const QString& name, int minimum, int maximum, int value, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), value_(std::clamp(value, minimum, maximum)) {
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    repeat_ = new QTimer(this);
    connect(repeat_, &QTimer::timeout, this, [this] {
        // A press starts the timer at 400 ms; from the first tick on it runs at 60 ms. Held for
        // one second, the arrow steps at 0, at 400 and then ten more times up to 1000 ms: 12 steps
        // if the range allows.
        repeat_->setInterval(60);
        step(held_);
    });
}

void UpDownArrows::setValue(int value) {
    value_ = std::clamp(value, minimum_, maximum_);
    update();
}

void UpDownArrows::step(int direction) {
    const int next = std::clamp(value_ + direction, minimum_, maximum_);
    // At the end of the range nothing is reported: with a maximum of 12, a step up from 12 clamps
    // back to 12. Otherwise value_ is stored before the callback runs, so a handler that calls
    // value() reads the new number.
    if (next == value_)
        return;
    value_ = next;
    if (changed)
        changed(value_);
}

void UpDownArrows::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const int h = height() / 2;
    for (int half = 0; half < 2; ++half) {
        const QRectF r(0.5, half * h + 0.5, width() - 1.0, h - 1.0);
        const bool pressed = held_ == (half == 0 ? 1 : -1);
        p.setPen(pal.color(QPalette::Mid));
        p.setBrush(pressed ? pal.color(QPalette::Highlight) : pal.color(QPalette::Button));
        p.drawRoundedRect(r, 2, 2);
        const bool can = half == 0 ? value_ < maximum_ : value_ > minimum_;
        p.setPen(Qt::NoPen);
        p.setBrush(can ? pal.color(QPalette::ButtonText) : pal.color(QPalette::Disabled, QPalette::ButtonText));
        const double cx = r.center().x(), cy = r.center().y(), s = std::min(r.width(), r.height()) * 0.28;
        QPainterPath tri;
        if (half == 0) {
            tri.moveTo(cx - s, cy + s * 0.6);
            tri.lineTo(cx + s, cy + s * 0.6);
            tri.lineTo(cx, cy - s * 0.7);
        } else {
            tri.moveTo(cx - s, cy - s * 0.6);
            tri.lineTo(cx + s, cy - s * 0.6);
            tri.lineTo(cx, cy + s * 0.7);
        }
        tri.closeSubpath();
        p.drawPath(tri);
    }
}

void UpDownArrows::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    held_ = event->position().y() < height() / 2 ? 1 : -1;
    step(held_);
    repeat_->start(400);
    update();
}

void UpDownArrows::mouseReleaseEvent(QMouseEvent* event) {
    // held_ is 0 unless a left press began here, so a stray release reports nothing. After a real
    // press, released is called even when the value could not move.
    if (event->button() != Qt::LeftButton || held_ == 0)
        return;
    held_ = 0;
    repeat_->stop();
    update();
    if (released)
        released();
}

void UpDownArrows::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    // One event is one step, whatever the size of delta. No button release follows a wheel turn,
    // so released is called here to end the change as a mouse release would.
    step(delta > 0 ? 1 : -1);
    if (released)
        released();
    event->accept();
}

ColourSwatch::ColourSwatch(const QString& name, Colour colour, QWidget* parent) : QWidget(parent), colour_(colour) {
    setObjectName(name);
}

void ColourSwatch::setColour(Colour colour) {
    colour_ = colour;
    update();
}

void ColourSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(colour_));
    p.setPen(QColor(0x80, 0x80, 0x80));
    // drawRect's outline reaches one pixel past the given width and height, so the rectangle is
    // shrunk to keep the right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColourSwatch::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && clicked)
        clicked();
}

SwapArrow::SwapArrow(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
}

void SwapArrow::paintEvent(QPaintEvent*) {
    // Two arcs with heads at both ends: the colours change places.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = hovered_ ? palette().color(QPalette::Highlight) : palette().color(QPalette::WindowText);
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
    const double w = width(), h = height();
    QPainterPath arc;
    arc.moveTo(4, h * 0.62);
    arc.cubicTo(w * 0.3, h * 0.12, w * 0.7, h * 0.12, w - 4, h * 0.62);
    p.drawPath(arc);
    // The brush is set after the arc is drawn; set earlier, it would fill the open curve as well.
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    auto head = [&p](QPointF tip, QPointF back1, QPointF back2) {
        QPainterPath t;
        t.moveTo(tip);
        t.lineTo(back1);
        t.lineTo(back2);
        t.closeSubpath();
        p.drawPath(t);
    };
    head({2, h * 0.78}, {1, h * 0.42}, {9, h * 0.58});
    head({w - 2, h * 0.78}, {w - 1, h * 0.42}, {w - 9, h * 0.58});
}

void SwapArrow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && clicked)
        clicked();
}

void SwapArrow::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void SwapArrow::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

SchematicView::SchematicView(const QString& name, QWidget* parent) : QWidget(parent), picture_(200, 200, kWhite) {
    setObjectName(name);
    setFixedSize(200, 200);
}

void SchematicView::setPicture(const Bitmap& picture) {
    picture_ = picture;
    update();
}

void SchematicView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Drawn without scaling from the top-left corner, so a picture larger than the widget's 200 x
    // 200 is cut off.
    p.drawImage(0, 0, WrapBitmap(picture_));
}

} // namespace limner::app
