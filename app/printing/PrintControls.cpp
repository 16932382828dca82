/*
 * Provides the small widgets of the print preview: an arrow pair that steps a bounded number, a
 * picture at its own size and a plain filled rectangle. The stepper displays no number itself; its
 * owner learns of a press through the clicked callback and shows the value. The picture widget
 * keeps its own copy, so painting does not depend on the bitmap it was given.
 */
#include "printing/PrintControls.h"

#include "platform/QtPictures.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace limner::app {

ArrowStepper::ArrowStepper(const QString& name, int minimum, int maximum, int position, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), position_(std::clamp(position, minimum, maximum)) {
    setObjectName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    auto arrow = [this, row](Qt::ArrowType type, int direction) {
        auto* b = new QToolButton(this);
        b->setArrowType(type);
        // A held arrow emits clicked again after 400 ms and then at 60 ms intervals, and each of
        // these runs step().
        b->setAutoRepeat(true);
        b->setAutoRepeatDelay(400);
        b->setAutoRepeatInterval(60);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(b, &QToolButton::clicked, this, [this, direction] { step(direction); });
        row->addWidget(b);
        return b;
    };
    left_ = arrow(Qt::LeftArrow, -1);
    right_ = arrow(Qt::RightArrow, 1);
}

void ArrowStepper::setPosition(int position) { position_ = std::clamp(position, minimum_, maximum_); }

void ArrowStepper::step(int direction) {
    setPosition(position_ + direction);
    if (clicked)
        clicked(position_);
}

PagePicture::PagePicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Image1"));
    // Promises Qt that paintEvent covers the whole widget, which is why painting starts with a
    // full white fill: a null picture would draw nothing.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PagePicture::showPicture(const Bitmap& picture) {
    picture_ = CopyToQImage(picture);
    setFixedSize(picture.width(), picture.height());
    update();
}

void PagePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, picture_);
}

ShadowBox::ShadowBox(const QColor& colour, QWidget* parent) : QWidget(parent), colour_(colour) {
    setObjectName(QStringLiteral("Shape1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ShadowBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), colour_);
}

} // namespace limner::app
