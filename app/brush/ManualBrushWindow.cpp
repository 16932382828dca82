#include "brush/ManualBrushWindow.h"

namespace limner::app {

ManualBrushWindow::ManualBrushWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("Retouch brush"));
    setFixedSize(224, 288);
}

} // namespace limner::app
