#include "info/AboutBox.h"

namespace limner::app {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("About Limnerhaven"));
}

void AboutBox::attach(AppWindows& windows) { windows_ = &windows; }

} // namespace limner::app
