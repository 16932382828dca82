/*
 * Draws a bitmap over a background picture inside a pane, with zoom expressed as widget size while
 * the pixels stay unchanged. applyZoom resizes the view, painting stretches the bitmap into
 * whatever size it has, and centerPicture has to follow a change of size to place it again. The
 * view keeps only pointers, so a bitmap must outlive its use here.
 */
#include "main/PicturePane.h"

#include "imaging/Bitmap.h"
#include "main/Theme.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

namespace limner::app {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::setBitmap(const Bitmap* bitmap) {
    bitmap_ = bitmap;
    update();
}

void PictureView::applyZoom(int zoom) {
    if (!bitmap_)
        return;
    // Multiplying before dividing keeps the precision: 33 % of 250 is 8250 / 100 = 82.
    resize(zoom * bitmap_->width() / 100, zoom * bitmap_->height() / 100);
    update();
}

void PictureView::showNow(const Bitmap& picture) {
    shownNow_ = &picture;
    // repaint() draws before it returns, where update() would only queue the paint. The pointer
    // can thus be cleared at once, and the caller's picture need not live longer than the call.
    repaint();
    shownNow_ = nullptr;
}

void PictureView::paintEvent(QPaintEvent* event) {
    const Bitmap* b = shownNow_ ? shownNow_ : bitmap_;
    QPainter p(this);
    if (!b || b->empty()) {
        p.fillRect(event->rect(), PaneBaseColour());
        return;
    }
    // Core bitmaps are tightly packed blue-green-red rows: exactly Format_BGR888.
    const QImage image(b->data(), b->width(), b->height(), qsizetype(b->stride()), QImage::Format_BGR888);
    if (size() == image.size())
        p.drawImage(event->rect().topLeft(), image, event->rect());
    else
        p.drawImage(rect(), image); // nearest pixel, as the panes stretch
}

PaneBackground::PaneBackground(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaneBackground::setGuideX(int x) {
    if (x == guideX_)
        return;
    guideX_ = x;
    update();
}

void PaneBackground::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), PaneBaseColour());
    const QImage& bg = PaneBackgroundPicture(CurrentSkin());
    // A background too small in either direction is stretched; a larger one is centred, so 1000
    // pixels in a pane of 600 start at -200.
    if (bg.width() < width() || bg.height() < height())
        p.drawImage(rect(), bg);
    else
        p.drawImage(QPoint((width() - bg.width()) / 2, (height() - bg.height()) / 2), bg);
    if (guideX_ >= 0) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawLine(guideX_, 0, guideX_, height());
    }
}

PicturePane::PicturePane(int number, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ScrollBox%1").arg(number));
    background_ = new PaneBackground(this);
    background_->setObjectName(QStringLiteral("PaintBox%1").arg(number));
    // Created after the background, so it is stacked above it.
    picture_ = new PictureView(this);
    picture_->setObjectName(QStringLiteral("Image%1").arg(number));
}

void PicturePane::centerPicture() {
    picture_->move(width() / 2 - picture_->width() / 2, height() / 2 - picture_->height() / 2);
    background_->update();
}

void PicturePane::resizeEvent(QResizeEvent*) {
    background_->setGeometry(rect());
}

} // namespace limner::app
