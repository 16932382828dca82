#include "automation/ScriptWindow.h"

namespace limner::app {

ScriptWindow::ScriptWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form14"));
    setWindowTitle(QStringLiteral("Script"));
}

void ScriptWindow::attach(AppWindows& windows) { windows_ = &windows; }

} // namespace limner::app
