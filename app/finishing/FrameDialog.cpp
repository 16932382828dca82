#include "finishing/FrameDialog.h"

namespace limner::app {

FrameDialog::FrameDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Frame parameters"));
}

} // namespace limner::app
