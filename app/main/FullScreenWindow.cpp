/*
 * Draws one picture, at a rectangle its caller worked out, over a centred backdrop in a frameless
 * window kept above the others. setPicture stores both and schedules the repaint; a click or a key
 * goes through close(), so closeEvent is the one place that emits closed.
 */
#include "main/FullScreenWindow.h"

#include "widgets/Theme.h"

#include <QPainter>

namespace limner::app {

FullScreenWindow::FullScreenWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Form7"));
    // Qt then erases nothing before a paint, so paintEvent has to cover the whole window, by
    // backdrop or plain fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
}

void FullScreenWindow::setPicture(const QImage& picture, const QRect& placement) {
    picture_ = picture;
    placement_ = placement;
    update();
}

void FullScreenWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage& bg = PaneBackgroundPicture(Skin::Charcoal);
    if (bg.width() >= width() && bg.height() >= height())
        p.drawImage(QPoint((width() - bg.width()) / 2, (height() - bg.height()) / 2), bg);
    else
        p.fillRect(rect(), PaneBaseColour());
    if (!picture_.isNull())
        p.drawImage(placement_, picture_);
}

void FullScreenWindow::mousePressEvent(QMouseEvent*) { close(); }

void FullScreenWindow::keyPressEvent(QKeyEvent*) { close(); }

void FullScreenWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

} // namespace limner::app
