#include "info/CreditsWindow.h"

namespace limner::app {

CreditsWindow::CreditsWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QStringLiteral("Credits"));
}

void CreditsWindow::attach(AppWindows& windows) { windows_ = &windows; }

} // namespace limner::app
