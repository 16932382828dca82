#pragma once

#include <QWidget>

namespace limner {
class Bitmap;
}

namespace limner::app {

// Image1 / Image2: shows a core Bitmap stretched into its own rectangle. The bitmap stays where
// it is; each paint wraps its rows in a QImage instead of copying them.
class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    void setBitmap(const Bitmap* bitmap);
    const Bitmap* bitmap() const { return bitmap_; }

    // Natural size at 100 %, otherwise zoom * size div 100.
    void applyZoom(int zoom);

    // Paints the given picture right now (a render showing how far it got); later paints show
    // the view's own bitmap again.
    void showNow(const Bitmap& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Bitmap* bitmap_ = nullptr;
    const Bitmap* shownNow_ = nullptr;
};

// PaintBox1 / PaintBox2: the pane background behind the picture.
class PaneBackground : public QWidget {
    Q_OBJECT
public:
    explicit PaneBackground(QWidget* parent = nullptr);

    // A vertical guide line while the splitter is dragged; -1 for none.
    void setGuideX(int x);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int guideX_ = -1;
};

// ScrollBox1 / ScrollBox2: a pane holding a background and a picture that may be larger than
// the pane (its position may then be negative).
class PicturePane : public QWidget {
    Q_OBJECT
public:
    // number: 1 for the source pane, 2 for the drawing pane (names the child controls).
    PicturePane(int number, QWidget* parent = nullptr);

    PictureView* picture() const { return picture_; }
    PaneBackground* background() const { return background_; }

    // Centres the picture: pane size div 2 - picture size div 2 (negative when it is larger).
    void centerPicture();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PaneBackground* background_;
    PictureView* picture_;
};

} // namespace limner::app
