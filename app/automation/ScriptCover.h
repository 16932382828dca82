#pragma once

#include <QWidget>

namespace limner::app {

// The dim veil over the screen while a script runs. It lies under the main window, so the
// render's progress stays in sight and Esc reaches the window that asks whether to stop.
class ScriptCover : public QWidget {
    Q_OBJECT
public:
    ScriptCover();

    // Over the whole primary screen at opacity 190 of 255, the main window raised above it.
    void raiseUnder(QWidget* window);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace limner::app
