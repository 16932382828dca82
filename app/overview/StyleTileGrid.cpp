/*
 * Draws one labelled tile per style in a grid that follows the widget's width, and turns mouse
 * positions into style numbers. Images and names are stored by style number, while cells follow
 * the order of ContactSheetStyles(); indexOf() and styleAt() translate between the two. Painting,
 * hit testing and partial repaints take their geometry from cell(), so they agree. The width
 * decides the columns and these the height, which resizeEvent() sets as the minimum. For the
 * chosen, hovered and pressed style, -1 stands for none.
 */
#include "overview/StyleTileGrid.h"

#include "parameters/StyleCatalogue.h"
#include "render/ContactSheet.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace limner::app {

namespace {

constexpr int kLabelGap = 5;
constexpr int kLabelLines = 2;

} // namespace

StyleTileGrid::StyleTileGrid(QWidget* parent) : QWidget(parent), tiles_(std::size_t(kStyleCount)) {
    setObjectName(QStringLiteral("StyleTiles"));
    // Without tracking, move events come only while a button is down, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent() has to fill the whole exposed area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void StyleTileGrid::setTileSize(int size) {
    tileSize_ = size;
    updateGeometry();
    update();
}

void StyleTileGrid::setNames(const QStringList& names) {
    names_ = names;
    update();
}

void StyleTileGrid::setTile(int style, const QImage& image) {
    if (style < 0 || style >= kStyleCount)
        return;
    tiles_[std::size_t(style)] = image;
    // The frame is drawn outside the picture, up to 3 pixels wide, so the repaint reaches that
    // far.
    update(tileSquare(style).adjusted(-3, -3, 3, 3));
}

void StyleTileGrid::clearTiles() {
    for (QImage& t : tiles_)
        t = QImage();
    update();
}

bool StyleTileGrid::hasTile(int style) const {
    return style >= 0 && style < kStyleCount && !tiles_[std::size_t(style)].isNull();
}

void StyleTileGrid::setChosen(int style) {
    chosen_ = style;
    update();
}

// Room for two lines is kept even under a short name, so all cells are equally high and the rows
// line up.
int StyleTileGrid::labelHeight() const { return kLabelGap + kLabelLines * fontMetrics().lineSpacing(); }

int StyleTileGrid::columnsFor(int width) const {
    // The last column needs no gap after it, so one gap is added before dividing. With tiles of
    // 200, gaps of 10 and margins of 20, a width of 870 gives 840 / 210 = 4 columns. The lower
    // bound of 1 also protects the division in heightForWidth().
    return std::clamp((width - 2 * kMargin + kGap) / (tileSize_ + kGap), 1, kStyleCount);
}

int StyleTileGrid::columns() const { return columnsFor(width()); }

int StyleTileGrid::heightForWidth(int width) const {
    const int cols = columnsFor(width);
    // Rounds up so that a partly filled last row counts: 10 styles in 4 columns give 13 / 4 = 3
    // rows.
    const int rows = (kStyleCount + cols - 1) / cols;
    return 2 * kMargin + rows * cellHeight() + (rows - 1) * kGap;
}

QSize StyleTileGrid::sizeHint() const {
    // The exact inverse of columnsFor(): at this width the grid has the same number of columns as
    // the saved sheet.
    const int width = 2 * kMargin + ContactSheetLayout::kColumns * (tileSize_ + kGap) - kGap;
    return {width, heightForWidth(width)};
}

QRect StyleTileGrid::cell(int index, int width) const {
    const int cols = columnsFor(width);
    const int used = cols * (tileSize_ + kGap) - kGap;
    // Centres the columns in the spare width but never starts left of the margin, even when the
    // widget is narrower than one tile.
    const int left = std::max(kMargin, (width - used) / 2);
    // With 4 columns, index 6 falls in column 2 of row 1, both counted from 0.
    const int column = index % cols, row = index / cols;
    return {left + column * (tileSize_ + kGap), kMargin + row * (cellHeight() + kGap), tileSize_, cellHeight()};
}

int StyleTileGrid::indexOf(int style) const {
    const std::vector<int>& styles = ContactSheetStyles();
    const auto it = std::find(styles.begin(), styles.end(), style);
    return it == styles.end() ? -1 : int(it - styles.begin());
}

QRect StyleTileGrid::tileSquare(int style) const {
    const int index = indexOf(style);
    // A style that isn't on the sheet has no cell and gives an empty rectangle.
    if (index < 0)
        return {};
    const QRect c = cell(index, width());
    return {c.left(), c.top(), tileSize_, tileSize_};
}

// The label belongs to the cell and can be clicked too; the gaps and margins give -1.
int StyleTileGrid::styleAt(QPoint position) const {
    const std::vector<int>& styles = ContactSheetStyles();
    for (std::size_t i = 0; i < styles.size(); ++i)
        if (cell(int(i), width()).contains(position))
            return styles[i];
    return -1;
}

void StyleTileGrid::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), palette().window());
    const QColor outline = palette().mid().color();
    const QColor highlight = palette().highlight().color();
    const std::vector<int>& styles = ContactSheetStyles();
    for (std::size_t i = 0; i < styles.size(); ++i) {
        const int style = styles[i];
        const QRect c = cell(int(i), width());
        // Skips cells outside the exposed area; the 4 extra pixels take in the frame around the
        // picture.
        if (!c.adjusted(-4, -4, 4, 4).intersects(event->rect()))
            continue;
        const QRect square(c.left(), c.top(), tileSize_, tileSize_);
        const QImage& tile = tiles_[std::size_t(style)];
        // Tiles are never scaled: a smaller one is centred, a larger one is cut at the right and
        // bottom. In a square of 200, a tile of 120 x 200 starts 40 pixels in.
        const QSize size = tile.isNull() ? square.size() : tile.size().boundedTo(square.size());
        const QRect picture(square.left() + (tileSize_ - size.width()) / 2,
                            square.top() + (tileSize_ - size.height()) / 2, size.width(), size.height());
        const bool chosen = style == chosen_, hovered = style == hovered_;
        const int t = chosen ? 3 : hovered ? 2 : 1;
        // The frame is a filled rectangle that the picture then covers except for its border, so
        // it must be drawn first. Being chosen outranks being hovered and gives the wider border.
        p.fillRect(picture.adjusted(-t, -t, t, t), chosen || hovered ? highlight : outline);
        if (tile.isNull()) {
            p.fillRect(picture, palette().alternateBase());
            p.setPen(palette().placeholderText().color());
            p.drawText(picture, Qt::AlignCenter, QStringLiteral("\u2026"));
        } else {
            p.drawImage(picture.topLeft(), tile, QRect(QPoint(0, 0), size));
        }

        // QRect::bottom() is the last row inside the square, hence the + 1. Half a gap on either
        // side widens the label until it meets its neighbours without overlapping them.
        const QRect label(c.left() - kGap / 2, square.bottom() + 1 + kLabelGap, tileSize_ + kGap,
                          c.height() - tileSize_ - kLabelGap);
        p.setPen(chosen ? highlight : palette().windowText().color());
        // The list of names may be empty or shorter than the styles; such a tile gets a blank
        // label.
        const QString name = style < names_.size() ? names_.at(style) : QString();
        p.drawText(label, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, name);
    }
}

bool StyleTileGrid::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int style = styleAt(help->pos());
        if (style >= 0 && style < names_.size())
            QToolTip::showText(help->globalPos(), names_.at(style), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void StyleTileGrid::mouseMoveEvent(QMouseEvent* event) {
    const int style = styleAt(event->position().toPoint());
    if (style == hovered_)
        return;
    // The old tile is marked for repainting before hovered_ is overwritten, or its highlight would
    // stay on screen.
    if (hovered_ >= 0)
        update(tileSquare(hovered_).adjusted(-4, -4, 4, 4));
    hovered_ = style;
    if (hovered_ >= 0)
        update(tileSquare(hovered_).adjusted(-4, -4, 4, 4));
    setCursor(style >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void StyleTileGrid::mousePressEvent(QMouseEvent* event) {
    // Remembers where a left press began; another button clears it, so its release can't count as
    // a click.
    pressed_ = event->button() == Qt::LeftButton ? styleAt(event->position().toPoint()) : -1;
}

void StyleTileGrid::mouseReleaseEvent(QMouseEvent* event) {
    const int style = styleAt(event->position().toPoint());
    // A click counts only when the button is released over the style it was pressed on, so
    // dragging away cancels it.
    const bool click = event->button() == Qt::LeftButton && style >= 0 && style == pressed_;
    pressed_ = -1;
    if (click && clicked)
        clicked(style);
}

void StyleTileGrid::leaveEvent(QEvent*) {
    if (hovered_ >= 0)
        update(tileSquare(hovered_).adjusted(-4, -4, 4, 4));
    // update() only schedules the painting, so the tile is drawn after this reset and loses its
    // highlight.
    hovered_ = -1;
}

void StyleTileGrid::resizeEvent(QResizeEvent*) {
    // In a scroll area the height follows the rows the width leaves.
    const int needed = heightForWidth(width());
    // Setting the minimum can bring on another resize, so it is left alone when the height already
    // fits.
    if (minimumHeight() != needed)
        setMinimumHeight(needed);
}

} // namespace limner::app
