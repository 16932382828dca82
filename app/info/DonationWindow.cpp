#include "info/DonationWindow.h"

namespace limner::app {

DonationWindow::DonationWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("How about a nice cup of coffee..."));
}

void DonationWindow::attach(AppWindows& windows) { windows_ = &windows; }

} // namespace limner::app
