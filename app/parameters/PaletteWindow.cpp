/*
 * Gives an otherwise plain dialog its object name and window title.
 */
#include "parameters/PaletteWindow.h"

namespace limner::app {

PaletteWindow::PaletteWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Palette"));
    setWindowTitle(QStringLiteral("Palette"));
}

} // namespace limner::app
