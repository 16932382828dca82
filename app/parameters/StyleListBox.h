#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

namespace limner::app {

// ListBox1: the grouped style list that drops down below the style box. Owner-drawn: header
// rows bold and plain, style rows as "     >  " and their text; the row under the mouse is
// highlighted (never a header, nor the merge row while the pictures differ in size). A click
// on a style row reports it; the list hides when the mouse leaves it or it loses the focus.
class StyleListBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 13;
    static constexpr int kWidth = 268;
    static constexpr int kHeight = 436;

    explicit StyleListBox(QWidget* parent);

    void setTexts(const QStringList& texts);
    const QStringList& texts() const { return texts_; }
    // Whether the source and the drawing differ in size (the merge row is then greyed).
    void setSizesDiffer(std::function<bool()> test) { sizesDiffer_ = std::move(test); }

    // Shown with this row highlighted (-1: none, nothing is drawn then).
    void open(int chosenRow);
    int highlightedRow() const { return highlighted_; }
    int rowAt(QPoint position) const;
    QRect rowRect(int row) const;
    // Whether the mouse may highlight or click this row.
    bool selectable(int row) const;

    std::function<void(int row)> rowClicked;
    // Presses on these widgets leave the open list to them (the box and arrow that toggle it).
    void setToggles(QList<QWidget*> toggles) { toggles_ = std::move(toggles); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool differ() const { return sizesDiffer_ && sizesDiffer_(); }

    QStringList texts_;
    int highlighted_ = -1;
    std::function<bool()> sizesDiffer_;
    QList<QWidget*> toggles_;
};

} // namespace limner::app
