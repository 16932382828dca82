/*
 * Draws a picture pane from two sibling widgets: a view that stretches a bitmap to its own size,
 * and a background that paints the shadow around the view. Zooming is therefore just resizing the
 * view, and scrolling is moving it inside the pane. The background reads the view's geometry when
 * it paints, so the pane's move methods also schedule a background update.
 */
#include "widgets/PicturePane.h"

#include "platform/QtPictures.h"
#include "resources/BuiltinPictures.h"
#include "session/PanePainting.h"
#include "session/ZoomMath.h"
#include "widgets/Theme.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

namespace limner::app {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only the pointer is kept, so the bitmap must stay alive while it is set here. The view's size
// does not change; setNaturalSize() or applyZoom() does that.
void PictureView::setBitmap(const Bitmap* bitmap) {
    bitmap_ = bitmap;
    update();
}

void PictureView::setNaturalSize() {
    if (bitmap_)
        resize(bitmap_->width(), bitmap_->height());
    update();
}

void PictureView::setZoomedSize(int zoom, int width, int height) {
    resize(ZoomedSize(zoom, width), ZoomedSize(zoom, height));
    update();
}

void PictureView::applyZoom(int zoom) {
    if (bitmap_)
        setZoomedSize(zoom, bitmap_->width(), bitmap_->height());
}

void PictureView::showInstead(const Bitmap* picture) {
    instead_ = picture;
    if (picture)
        repaint();
    else
        update();
}

void PictureView::setSelection(const Bitmap* shade, const Rect& selection) {
    shade_ = shade;
    selection_ = selection;
    update();
}

void PictureView::paintEvent(QPaintEvent* event) {
    const Bitmap* b = shown();
    QPainter p(this);
    const QRect exposed = event->rect();
    if (!b || b->empty() || width() == 0 || height() == 0) {
        p.fillRect(exposed, PaneBaseColour());
        return;
    }
    // The painter is clipped to the exposed area: a stretched draw only fetches what shows.
    const QRectF target(0, 0, width(), height());
    const QImage image = WrapBitmap(*b);
    // At natural size the exposed pixels are copied one to one; otherwise the whole image is
    // mapped onto the whole widget.
    if (size() == image.size())
        p.drawImage(exposed.topLeft(), image, exposed);
    else
        p.drawImage(target, image, QRectF(image.rect()));

    // The shade is skipped while a substitute picture shows, and also when its size differs from
    // the picture's, since the two would not line up.
    if (shade_ && !instead_ && selection_.width() > 0 && shade_->width() == b->width() &&
        shade_->height() == b->height()) {
        // Picture coordinates are scaled to the widget: for a picture 200 wide shown at 300, sx is
        // 1.5, and a selection at 10 with width 21 covers 15 to 46.5, which toAlignedRect() widens
        // to 15 to 47.
        const double sx = double(width()) / b->width(), sy = double(height()) / b->height();
        const QRectF onScreen(selection_.left * sx, selection_.top * sy, selection_.width() * sx,
                              selection_.height() * sy);
        const QImage shade = WrapBitmap(*shade_);
        p.save();
        p.setClipRect(onScreen.toAlignedRect().intersected(exposed));
        // The shade is drawn with the same mapping as the picture, and the clip alone limits it to
        // the selection, so its pixels fall exactly on theirs.
        if (size() == image.size())
            p.drawImage(exposed.topLeft(), shade, exposed);
        else
            p.drawImage(target, shade, QRectF(shade.rect()));
        p.restore();
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(onScreen.toAlignedRect().adjusted(0, 0, -1, -1));
    }
}

PaneBackground::PaneBackground(PictureView* picture, QWidget* parent) : QWidget(parent), picture_(picture) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaneBackground::setGuideX(int x) {
    if (x == guideX_)
        return;
    guideX_ = x;
    update();
}

void PaneBackground::setShadowShown(bool on) {
    if (on == shadow_)
        return;
    shadow_ = on;
    update();
}

// The whole pane is composed in work_, which is reallocated only when the size changes, but just
// the exposed part is copied to the screen. The guide goes on top and never enters work_.
void PaneBackground::paintEvent(QPaintEvent* event) {
    const BuiltinPictures& pictures = BuiltinPictures::instance();
    const Bitmap& bg = CurrentSkin() == Skin::Charcoal ? pictures.paneBackgroundCharcoal()
                                                       : pictures.paneBackgroundSlate();
    if (work_.width() != width() || work_.height() != height())
        work_ = Bitmap(width(), height());
    const QRect g = picture_->geometry();
    PaintPaneBackground(work_, bg, {g.x(), g.y(), g.width(), g.height(), picture_->isVisible()}, shadow_);
    QPainter p(this);
    p.drawImage(event->rect().topLeft(), WrapBitmap(work_), event->rect());
    if (guideX_ >= 0) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawLine(guideX_, 0, guideX_, height());
    }
}

PicturePane::PicturePane(int number, QWidget* parent) : QWidget(parent), number_(number) {
    setObjectName(QStringLiteral("ScrollBox%1").arg(number));
    picture_ = new PictureView(this);
    picture_->setObjectName(QStringLiteral("Image%1").arg(number));
    // The background keeps a pointer to the view, so the view is created first. Later siblings
    // stack on top, which is why the background is then lowered.
    background_ = new PaneBackground(picture_, this);
    background_->setObjectName(QStringLiteral("PaintBox%1").arg(number));
    background_->lower();
}

void PicturePane::centerPicture() {
    picture_->move(CentredOffset(width(), picture_->width()), CentredOffset(height(), picture_->height()));
    background_->update();
}

// BoundOffset() takes the position, the picture size and then the pane size, whereas
// CentredOffset() takes the pane size first.
void PicturePane::boundPicture() {
    picture_->move(BoundOffset(picture_->x(), picture_->width(), width()),
                   BoundOffset(picture_->y(), picture_->height(), height()));
    background_->update();
}

// No limit is applied here, so the picture can leave the pane unless boundPicture() follows.
void PicturePane::shiftPicture(int dx, int dy) {
    picture_->move(picture_->x() + dx, picture_->y() + dy);
    background_->update();
}

void PicturePane::repaintPane() {
    background_->update();
    picture_->update();
}

// Only the background follows the pane's new size; the picture keeps its position until it is
// centred or bounded again.
void PicturePane::resizeEvent(QResizeEvent*) {
    background_->setGeometry(rect());
}

} // namespace limner::app
