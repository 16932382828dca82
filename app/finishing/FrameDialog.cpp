#include "finishing/FrameDialog.h"

namespace limner::app {

FrameDialog::FrameDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Frame parameters"));
}

void FrameDialog::attach(AppWindows& windows) { windows_ = &windows; }

} // namespace limner::app
