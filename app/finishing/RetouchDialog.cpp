#include "finishing/RetouchDialog.h"

namespace limner::app {

RetouchDialog::RetouchDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("Source image modifications"));
}

void RetouchDialog::attach(AppWindows& windows) { windows_ = &windows; }

} // namespace limner::app
