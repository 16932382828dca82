#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

namespace limner::app {

// The overview's tiles in the style list's order, as many to a row as the width allows, each
// with its style's name below. A tile not there yet shows as an empty square. The tile under the
// mouse is outlined; the chosen one keeps a heavier outline.
class StyleTileGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 16;
    static constexpr int kGap = 16;

    explicit StyleTileGrid(QWidget* parent = nullptr);

    void setTileSize(int size);
    int tileSize() const { return tileSize_; }
    void setNames(const QStringList& namesByStyle);
    // The picture of a style's tile; a null image empties the square.
    void setTile(int style, const QImage& image);
    void clearTiles();
    bool hasTile(int style) const;
    void setChosen(int style);
    int chosen() const { return chosen_; }

    // The style whose square or name is at `position`, or -1.
    int styleAt(QPoint position) const;
    // The square of a style's tile in the widget.
    QRect tileSquare(int style) const;
    int columns() const;

    std::function<void(int style)> clicked;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int columnsFor(int width) const;
    int labelHeight() const;
    int cellHeight() const { return tileSize_ + labelHeight(); }
    QRect cell(int index, int width) const; // square plus name
    int indexOf(int style) const;

    int tileSize_ = 200;
    QStringList names_;
    std::vector<QImage> tiles_;
    int hovered_ = -1;
    int pressed_ = -1;
    int chosen_ = -1;
};

} // namespace limner::app
