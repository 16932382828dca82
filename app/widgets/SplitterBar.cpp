/*
 * Turns left-button drags on a thin bar into callbacks that carry an x position within the bar: a
 * press starts the drag, moves report while it lasts, and the left release that ends it reports
 * the final position once.
 */
#include "widgets/SplitterBar.h"

#include <QMouseEvent>

namespace limner::app {

SplitterBar::SplitterBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ResizeImage"));
    setCursor(Qt::SplitHCursor);
}

void SplitterBar::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        dragging_ = true;
}

// The pressed widget keeps the mouse, so x can be negative or larger than the bar's width.
void SplitterBar::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_ && dragged)
        dragged(int(e->position().x()));
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* e) {
    if (!dragging_ || e->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    if (released)
        released(int(e->position().x()));
}

void SplitterBar::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    dragging_ = true; // the release that follows applies the equal split
    if (doubleClicked)
        doubleClicked();
}

} // namespace limner::app
