#pragma once

#include <QWidget>

#include <functional>

namespace limner::app {

// ResizeImage: the 8-pixel bar between the panes. Reports drags and releases in its own x
// coordinates; a double click asks for equal panes.
class SplitterBar : public QWidget {
    Q_OBJECT
public:
    explicit SplitterBar(QWidget* parent = nullptr);

    std::function<void(int x)> dragged;
    std::function<void(int x)> released;
    std::function<void()> doubleClicked;

protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    bool dragging_ = false;
};

} // namespace limner::app
