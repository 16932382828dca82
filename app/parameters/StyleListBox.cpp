/*
 * Draws the drop-down list of styles and turns mouse positions into rows. The owner supplies the
 * texts, the size test and the click callback, then calls open() with the row to highlight.
 * Painting and hit-testing share one geometry, rows of kItemHeight below a one-pixel border, so
 * rowAt() and rowRect() must change together. While the list is visible it also filters the whole
 * application's events, to notice presses elsewhere.
 */
#include "parameters/StyleListBox.h"

#include "parameters/StyleCatalogue.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace limner::app {

namespace {

constexpr const char* kRowPrefix = "     >  ";

} // namespace

StyleListBox::StyleListBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ListBox1"));
    setFixedSize(kWidth, kHeight);
    // Tracking delivers mouse moves with no button held, which the highlight depends on.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // This promises Qt that paintEvent covers the whole widget; its first fillRect does so.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    hide();
}

void StyleListBox::setTexts(const QStringList& texts) {
    texts_ = texts;
    update();
}

void StyleListBox::open(int chosenRow) {
    highlighted_ = chosenRow;
    show();
    raise();
    // The list must hold the focus, since losing it is one of the ways it closes.
    setFocus(Qt::PopupFocusReason);
    update();
}

int StyleListBox::rowAt(QPoint position) const {
    if (position.x() < 0 || position.x() >= width() || position.y() < 1)
        return -1;
    // The border pixel is taken off first: y = 1 to 13 gives row 0, and y = 27 gives 26 / 13 = 2.
    // Space below the last text counts as no row.
    const int row = (position.y() - 1) / kItemHeight;
    return row < texts_.size() ? row : -1;
}

QRect StyleListBox::rowRect(int row) const { return {1, 1 + row * kItemHeight, width() - 2, kItemHeight}; }

bool StyleListBox::selectable(int row) const {
    return row >= 0 && row < texts_.size() && !IsHeaderRow(row) && !(row == kMergeRow && differ());
}

void StyleListBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool slate = CurrentSkin() == Skin::Slate;
    const QColor rowBackground = slate ? QColor(255, 255, 255) : QColor(35, 35, 35);
    const QColor selectedBackground = slate ? QColor(102, 187, 255) : QColor(51, 153, 255);
    const QColor text = slate ? QColor(0, 0, 0) : QColor(192, 192, 192);
    const QColor selectedText = slate ? QColor(0, 0, 0) : QColor(255, 255, 255);
    const QColor greyed(128, 128, 128);

    p.fillRect(rect(), rowBackground);
    p.setPen(slate ? QColor(0xA8, 0xB0, 0xBA) : QColor(0x14, 0x14, 0x14));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (highlighted_ < 0)
        return; // rows are drawn only while some row is chosen

    QFont plain = font();
    QFont bold = plain;
    bold.setBold(true);
    // The size test is called once per paint rather than for each row.
    const bool sizesDiffer = differ();
    for (int row = 0; row < texts_.size(); ++row) {
        const QRect r = rowRect(row);
        const bool selected = row == highlighted_;
        p.fillRect(r, selected ? selectedBackground : rowBackground);
        QColor pen = selected ? selectedText : text;
        // Grey wins over the selected text colour, so the merge row looks unavailable even if
        // open() highlighted it.
        if (row == kMergeRow && sizesDiffer)
            pen = greyed;
        p.setPen(pen);
        if (IsHeaderRow(row)) {
            p.setFont(bold);
            p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, texts_.at(row));
        } else {
            p.setFont(plain);
            p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromLatin1(kRowPrefix) + texts_.at(row));
        }
    }
}

void StyleListBox::mouseMoveEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    // Over a header, a greyed row or empty space the highlight stays on the last row that could
    // take it.
    if (selectable(row))
        highlighted_ = row;
    update();
}

void StyleListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int row = rowAt(event->position().toPoint());
    // selectable() is not asked here: the callback also receives header rows and the merge row,
    // and has to tell them apart itself.
    if (row >= 0 && rowClicked)
        rowClicked(row);
}

void StyleListBox::leaveEvent(QEvent*) { hide(); }

void StyleListBox::focusOutEvent(QFocusEvent*) { hide(); }

// The application-wide filter is installed only while the list is visible, and hideEvent takes it
// out again.
void StyleListBox::showEvent(QShowEvent*) { qApp->installEventFilter(this); }

void StyleListBox::hideEvent(QHideEvent*) { qApp->removeEventFilter(this); }

bool StyleListBox::eventFilter(QObject* watched, QEvent* event) {
    // A press anywhere else closes the list, as a drop-down does.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Toggle widgets are left out because hiding the list here, before they see the press,
        // would make their own handler find it closed and open it again.
        if (widget != this && !isAncestorOf(widget) && !toggles_.contains(widget))
            hide();
    }
    // The press is not consumed, so it still reaches the widget under the mouse.
    return false;
}

} // namespace limner::app
