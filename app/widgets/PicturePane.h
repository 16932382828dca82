#pragma once

#include "imaging/Bitmap.h"

#include <QWidget>

namespace limner::app {

// Image1 / Image2: shows a core Bitmap stretched into its own rectangle. The bitmap stays where
// it is; each paint wraps its rows in a QImage (built then, as a render may have resized the
// bitmap meanwhile) and draws only the exposed part.
class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    void setBitmap(const Bitmap* bitmap);
    const Bitmap* bitmap() const { return bitmap_; }

    // Natural size: the control takes the bitmap's size.
    void setNaturalSize();
    // Zoom mode: zoom * width div 100 by zoom * height div 100 of the given unzoomed size.
    void setZoomedSize(int zoom, int width, int height);
    // Natural size at 100 %, otherwise the zoomed size of the bitmap.
    void applyZoom(int zoom);

    // Shows `picture` instead of the view's own bitmap, painted at once (a render showing how far
    // it got), until called with nullptr. The picture must live that long.
    void showInstead(const Bitmap* picture);
    // What the view shows: that picture, or its own bitmap.
    const Bitmap* shown() const { return instead_ ? instead_ : bitmap_; }

    // A crop selection: the block `selection` (picture coordinates) is shown from `shade`, a
    // lightened copy of the picture, inside a dotted outline. Null shade: none.
    void setSelection(const Bitmap* shade, const Rect& selection);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Bitmap* bitmap_ = nullptr;
    const Bitmap* instead_ = nullptr;
    const Bitmap* shade_ = nullptr;
    Rect selection_;
};

// PaintBox1 / PaintBox2: the pane background behind the picture, with the picture's drop shadow.
class PaneBackground : public QWidget {
    Q_OBJECT
public:
    PaneBackground(PictureView* picture, QWidget* parent = nullptr);

    // A vertical guide line while the splitter is dragged; -1 for none.
    void setGuideX(int x);
    // The shadow is left out while the zoom repeats, so that held zoom controls stay fluid.
    void setShadowShown(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PictureView* picture_;
    Bitmap work_;
    int guideX_ = -1;
    bool shadow_ = true;
};

// ScrollBox1 / ScrollBox2: a pane holding a background and a picture that may be larger than
// the pane (its position may then be negative).
class PicturePane : public QWidget {
    Q_OBJECT
public:
    // number: 1 for the source pane, 2 for the drawing pane (names the child controls).
    PicturePane(int number, QWidget* parent = nullptr);

    int number() const { return number_; }
    PictureView* picture() const { return picture_; }
    PaneBackground* background() const { return background_; }

    // Centres the picture: pane size div 2 - picture size div 2 (negative when it is larger).
    void centerPicture();
    // Keeps the picture inside the pane (a smaller one) or covering it (a larger one).
    void boundPicture();
    // Moves the picture by (dx, dy).
    void shiftPicture(int dx, int dy);
    // Background and picture now.
    void repaintPane();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int number_;
    PictureView* picture_;
    PaneBackground* background_;
};

} // namespace limner::app
