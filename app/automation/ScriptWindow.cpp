#include "automation/ScriptWindow.h"

namespace limner::app {

ScriptWindow::ScriptWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form14"));
    setWindowTitle(QStringLiteral("Script"));
}

} // namespace limner::app
