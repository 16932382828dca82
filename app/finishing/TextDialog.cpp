#include "finishing/TextDialog.h"

namespace limner::app {

TextDialog::TextDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Add text"));
}

void TextDialog::attach(AppWindows& windows) { windows_ = &windows; }

} // namespace limner::app
