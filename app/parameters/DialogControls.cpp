/*
 * Provides small dialog controls that turn mouse events into callbacks, each of which may be left
 * unset. State changes are stored and followed by update(), and painting later reads that state,
 * with the skin looked up anew at each paint of the buttons and arrows. The label passes its mouse
 * events on to QLabel, while the other controls handle theirs alone.
 */
#include "parameters/DialogControls.h"

#include "platform/QtPictures.h"
#include "widgets/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace limner::app {

ClickLabel::ClickLabel(const QString& name, const QString& text, QWidget* parent) : QLabel(text, parent) {
    setObjectName(name);
}

// The base handler runs after the callback, so the callback must not delete the label.
void ClickLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && clicked)
        clicked();
    QLabel::mousePressEvent(event);
}

// Qt delivers the second press of a double click here instead of to mousePressEvent. A double
// click thus calls clicked once and then doubleClicked.
void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && doubleClicked)
        doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

PictureButton::PictureButton(const QString& name, Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = CurrentSkin() == Skin::Charcoal;
    // The half-pixel inset centres the one-pixel outline on pixel centres, which keeps it sharp
    // and inside the widget: a width of 20 is drawn from 0.5 to 19.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (kind_ == Kind::DropArrow) {
        const QColor face = dark ? (hovered_ ? QColor(0x5A, 0x5A, 0x5A) : QColor(0x4A, 0x4A, 0x4A))
                                 : (hovered_ ? QColor(0xD2, 0xDC, 0xE8) : QColor(0xE4, 0xE7, 0xEB));
        p.setPen(dark ? QColor(0x2A, 0x2A, 0x2A) : QColor(0xA8, 0xB0, 0xBA));
        p.setBrush(face);
        p.drawRoundedRect(r, 2, 2);
        QPainterPath arrow;
        const QPointF c = r.center();
        // A triangle 9 wide and 5 high around the centre, pointing down.
        arrow.moveTo(c.x() - 4.5, c.y() - 2);
        arrow.lineTo(c.x() + 4.5, c.y() - 2);
        arrow.lineTo(c.x(), c.y() + 3);
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(dark ? QColor(0xE0, 0xE0, 0xE0) : QColor(0x30, 0x36, 0x40));
        p.drawPath(arrow);
        return;
    }
    // The "MAX" badge: a rounded tag that lights up under the mouse.
    const QRectF badge(1.5, height() / 2.0 - 8, width() - 3, 16);
    const QColor accent = dark ? QColor(0x4C, 0x9B, 0xE8) : QColor(0x3B, 0x73, 0xB9);
    p.setPen(QPen(accent, 1));
    // Under the mouse the accent moves from the text to the fill and the text turns white, so it
    // stays readable.
    p.setBrush(hovered_ ? accent : Qt::transparent);
    p.drawRoundedRect(badge, 4, 4);
    QFont f = font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(hovered_ ? QColor(Qt::white) : accent);
    p.drawText(badge, Qt::AlignCenter, QStringLiteral("MAX"));
}

// The base handler is left out: it would ignore the event and so pass the press on to the parent
// widget.
void PictureButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && clicked)
        clicked();
}

void PictureButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && doubleClicked)
        doubleClicked();
}

// Hovering changes nothing but the painting, so a repaint has to be requested here and on leaving.
void PictureButton::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void PictureButton::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

PreviewImage::PreviewImage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Image2"));
    setFixedSize(200, 200);
    setCursor(HandCursor());
    // Qt no longer clears the background, so paintEvent has to cover the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only the pointer is kept. The bitmap must outlive its display, and this must be called with
// another picture or null before it goes away. After a change to its pixels, a repaint is needed.
void PreviewImage::showPicture(const Bitmap* picture) {
    picture_ = picture;
    update();
}

void PreviewImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!picture_ || picture_->empty()) {
        p.fillRect(rect(), Qt::white);
        return;
    }
    // The picture is drawn unscaled from the top left corner; white fills what a smaller one
    // leaves free.
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, WrapBitmap(*picture_));
}

void PreviewImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && pressed)
        pressed(event->position().toPoint());
}

// Move events carry no button of their own, so a left-button test as in the press handler would
// drop every one. During a held drag the position can lie outside the widget.
void PreviewImage::mouseMoveEvent(QMouseEvent* event) {
    if (moved)
        moved(event->position().toPoint());
}

void PreviewImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && released)
        released(event->position().toPoint());
}

// The maximum must not be negative, because std::clamp needs a lower bound no greater than the
// upper one.
TextureArrows::TextureArrows(int maximum, QWidget* parent) : QWidget(parent), maximum_(maximum) {
    setObjectName(QStringLiteral("UpDown1"));
    setFixedSize(34, 18);
}

// No callback is made, so an owner can set the value without hearing its own change back.
void TextureArrows::setValue(int value) {
    value_ = std::clamp(value, 0, maximum_);
    update();
}

QRect TextureArrows::leftArrow() const { return {0, 0, width() / 2, height()}; }
// The right half takes the odd pixel: a width of 35 splits into 17 and 18, without a gap.
QRect TextureArrows::rightArrow() const { return {width() / 2, 0, width() - width() / 2, height()}; }

void TextureArrows::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = CurrentSkin() == Skin::Charcoal;
    // The side uses the same -1 and 1 as pressedArrow_, and its sign mirrors the triangle below.
    for (int side : {-1, 1}) {
        const QRectF r = QRectF(side < 0 ? leftArrow() : rightArrow()).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool down = pressedArrow_ == side;
        p.setPen(dark ? QColor(0x2A, 0x2A, 0x2A) : QColor(0xA8, 0xB0, 0xBA));
        p.setBrush(down ? palette().color(QPalette::Highlight) : palette().color(QPalette::Button));
        p.drawRoundedRect(r, 2, 2);
        // An arrow is greyed when the value is already at its end of the range.
        const bool enabled = side < 0 ? value_ > 0 : value_ < maximum_;
        QColor arrow = down ? QColor(Qt::white) : palette().color(QPalette::ButtonText);
        if (!enabled)
            arrow = palette().color(QPalette::Disabled, QPalette::ButtonText);
        const QPointF c = r.center();
        QPainterPath path;
        // For side -1 the base lies 2.5 right of the centre and the tip 2.5 left of it, so the
        // arrow points left.
        path.moveTo(c.x() - 2.5 * side, c.y() - 4);
        path.lineTo(c.x() + 2.5 * side, c.y());
        path.lineTo(c.x() - 2.5 * side, c.y() + 4);
        path.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(arrow);
        p.drawPath(path);
    }
}

void TextureArrows::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Whatever is not in the left half counts as right. The result is both the arrow to highlight
    // and the step to add.
    pressedArrow_ = leftArrow().contains(event->position().toPoint()) ? -1 : 1;
    update();
    // At an end the value stays put, and clicked is still called with the same value.
    value_ = std::clamp(value_ + pressedArrow_, 0, maximum_);
    if (clicked)
        clicked(value_);
}

void TextureArrows::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Zero matches neither side, so both arrows are painted as released.
    pressedArrow_ = 0;
    update();
    if (released)
        released(value_); // also after a press that could not move past an end
}

} // namespace limner::app
