#include "parameters/DrawingParametersDialog.h"

namespace limner::app {

DrawingParametersDialog::DrawingParametersDialog(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Drawing parameters"));
}

} // namespace limner::app
