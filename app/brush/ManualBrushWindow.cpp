#include "brush/ManualBrushWindow.h"

namespace limner::app {

ManualBrushWindow::ManualBrushWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("Retouch brush"));
    setFixedSize(224, 288);
}

void ManualBrushWindow::attach(AppWindows& windows) { windows_ = &windows; }

} // namespace limner::app
