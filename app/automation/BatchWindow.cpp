#include "automation/BatchWindow.h"

namespace limner::app {

BatchWindow::BatchWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Batch processing"));
}

void BatchWindow::attach(AppWindows& windows) { windows_ = &windows; }

} // namespace limner::app
