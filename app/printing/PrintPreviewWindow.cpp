#include "printing/PrintPreviewWindow.h"

namespace limner::app {

PrintPreviewWindow::PrintPreviewWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Print preview "));
}

void PrintPreviewWindow::attach(AppWindows& windows) { windows_ = &windows; }

} // namespace limner::app
