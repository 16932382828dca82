#include "finishing/ResizeDialog.h"

namespace limner::app {

ResizeDialog::ResizeDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Resize source image"));
}

void ResizeDialog::attach(AppWindows& windows) { windows_ = &windows; }

} // namespace limner::app
